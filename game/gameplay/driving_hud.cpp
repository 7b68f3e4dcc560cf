#include "game/gameplay/driving_hud.h"

// Sections: helpers · building · every frame

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/store/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/next_goal.h"
#include "game/gameplay/parking_point.h"
#include "game/gameplay/truck_recovery.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"
#include "game/state/game_manager.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_controller.h"

namespace hh {

namespace {

// ---- helpers --------------------------------------------------------------------------

constexpr int kSortingOrder = 5;  // over the driving controls, under every panel
constexpr float kArrowLookAhead = 30.0f;  // metres along the route the goal arrow points to
const glm::vec4 kPlate{0.04f, 0.06f, 0.12f, 0.66f};
using menu_widgets::palette::kGold;
using menu_widgets::palette::kWhite;
const glm::vec4 kGreen{0.16f, 0.70f, 0.30f, 0.96f};

using menu_widgets::Box;

// The HUD's plates never catch a press: the driving controls below them do.
Image& Paint(GameObject& go, glm::vec4 colour, float radius) { return menu_widgets::Paint(go, colour, radius, false); }

// Words over the 3D view: outlined, bold unless said otherwise.
Text& Write(GameObject& go, const std::string& words, float size, glm::vec4 colour, bool bold = true,
            TextAlign align = TextAlign::Center) {
    return menu_widgets::Write(go, words, {.size = size, .colour = colour, .bold = bold, .align = align, .outline = true});
}

// Touches the object only when its state really changes, so the update methods can call it every
// frame. A null object is ignored.
void Show(GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}

// Reads the object's own flag, not its parents': a widget still counts as shown while the canvas
// above it is switched off.
bool ShownSelf(const Handle<GameObject>& go) { return go && go->ActiveSelf(); }

}  // namespace

// ---- building ---------------------------------------------------------------------------

void DrivingHud::Awake() {
    Build();
    // hitchSound is read here and nowhere else, so it has to be assigned before Awake runs.
    sound_ = Handle<AudioSource>(gameObject().AddComponent<AudioSource>([this](AudioSource& s) { s.clip = hitchSound; }));
    // Build leaves the keys card active, so the scene opens with it on screen and this starts its
    // countdown.
    keysLeft_ = keysCardTime;
}

void DrivingHud::Build() {
    GameObject& canvas = gameObject().CreateChild("DrivingHudCanvas");
    menu_widgets::ScreenCanvas(canvas, kSortingOrder);
    canvas_ = Handle<GameObject>(canvas);

    // Speedometer and gear, bottom centre between the pedals and the steering buttons.
    GameObject& meter = Box(canvas, "Speedometer", {0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 64.0f});
    Paint(meter, kPlate, 30.0f);
    speed_ = Handle<Text>(Write(Box(meter, "Speed", {0.0f, 0.5f}, {150.0f, 80.0f}, {88.0f, 4.0f}), "0", 60.0f, kWhite,
                                true, TextAlign::Right));
    Write(Box(meter, "Unit", {0.0f, 0.5f}, {80.0f, 40.0f}, {208.0f, -14.0f}), "km/h", 24.0f,
          glm::vec4(0.8f, 0.85f, 0.95f, 1.0f), false, TextAlign::Left);
    GameObject& gearBox = Box(meter, "GearBox", {1.0f, 0.5f}, {64.0f, 64.0f}, {-42.0f, 0.0f});
    Paint(gearBox, glm::vec4(1.0f, 1.0f, 1.0f, 0.14f), 14.0f);
    GameObject& gear = Box(gearBox, "Gear", {0.5f, 0.5f}, {64.0f, 64.0f}, {0.0f, 0.0f});
    gear_ = Handle<Text>(Write(gear, "N", 46.0f, kGold));

    // The goal arrow, right of the countdown.
    // Narrow enough to end before the map button left of the radar.
    GameObject& goal = Box(canvas, "Goal", {0.5f, 1.0f}, {190.0f, 92.0f}, {240.0f, -66.0f});
    Paint(goal, kPlate, 40.0f);
    GameObject& arrowPlate = Box(goal, "GoalArrowPlate", {0.0f, 0.5f}, {92.0f, 92.0f}, {46.0f, 0.0f});
    GameObject& arrow = Box(arrowPlate, "GoalArrow", {0.5f, 0.5f}, {92.0f, 92.0f}, {0.0f, 0.0f});
    Image& arrowImage = Paint(arrow, glm::vec4(0.0f), 0.0f);
    arrowImage.icon = "arrow";
    arrowImage.iconColor = kGold;
    goal.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
    arrow_ = Handle<GameObject>(goal);
    distance_ = Handle<Text>(Write(Box(goal, "GoalDistance", {1.0f, 0.5f}, {110.0f, 60.0f}, {-58.0f, 0.0f}), "",
                                   34.0f, kWhite));

    // "Trailer hitched".
    GameObject& banner = Box(canvas, "HitchedBanner", {0.5f, 0.5f}, {560.0f, 92.0f}, {0.0f, 60.0f});
    Paint(banner, kGreen, 30.0f);
    Write(Box(banner, "Text", {0.5f, 0.5f}, {540.0f, 80.0f}, {0.0f, 0.0f}), MenuText("trailer_hitched"), 44.0f, kWhite);
    banner.SetActive(false);
    banner_ = Handle<GameObject>(banner);

    // "Reset truck", when the truck is stuck or on its side.
    GameObject& reset = Box(canvas, "ResetTruck", {0.5f, 0.5f}, {480.0f, 96.0f}, {0.0f, -30.0f});
    reset.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.97f, 0.55f, 0.10f, 1.0f);
        i.cornerRadius = 30.0f;
        i.icon = "";
    });
    resetLabel_ = Handle<Text>(
        Write(Box(reset, "Label", {0.5f, 0.5f}, {460.0f, 84.0f}, {0.0f, 0.0f}), MenuText("reset_prompt_keys"), 36.0f, kWhite));
    Handle<DrivingHud> self(this);
    reset.AddComponent<Button>().onClick = [self] {
        if (self && self->recovery) self->recovery->ResetTruck();
    };
    reset.SetActive(false);
    reset_ = Handle<GameObject>(reset);

    // The keys card.
    // Between the top-left buttons (and the fuel gauge) and the steering buttons, clear
    // of both; the tilt gauge's note sits right of it.
    GameObject& card = Box(canvas, "KeysCard", {0.0f, 0.5f}, {400.0f, 310.0f}, {205.0f, -13.0f});
    Paint(card, glm::vec4(0.04f, 0.06f, 0.12f, 0.80f), 22.0f);
    Write(Box(card, "Title", {0.5f, 1.0f}, {380.0f, 32.0f}, {0.0f, -20.0f}), MenuText("keys_title"), 24.0f, kGold);
    struct Row {
        const char* keys;
        const char* action;
    };
    const Row rows[] = {
        {"↑ / W", "key_drive"},    {"↓ / S", "key_brake"},  {"← → / A D", "key_steer"},
        {"Space", "key_handbrake"}, {"V", "key_look_back"}, {"C", "key_camera"},
        {"T", "key_detach"},        {"R", "key_reset"},     {"M", "key_map"},
        {"F", "key_fuel"},          {"Esc", "key_pause"},   {"H", "key_keys"},
    };
    float y = -50.0f;
    int n = 0;
    for (const Row& r : rows) {
        GameObject& row = Box(card, "Row" + std::to_string(n++), {0.5f, 1.0f}, {380.0f, 24.0f}, {0.0f, y});
        Write(Box(row, "Keys", {0.0f, 0.5f}, {120.0f, 24.0f}, {64.0f, 0.0f}), r.keys, 19.0f, kGold, true,
              TextAlign::Left);
        Write(Box(row, "Action", {0.0f, 0.5f}, {250.0f, 24.0f}, {252.0f, 0.0f}), MenuText(r.action), 19.0f, kWhite,
              false, TextAlign::Left);
        y -= 21.5f;
    }
    keysCard_ = Handle<GameObject>(card);
}

// ---- every frame --------------------------------------------------------------------------

std::string DrivingHud::SpeedShown() const { return speed_ ? speed_->text : std::string(); }
std::string DrivingHud::GearShown() const { return gear_ ? gear_->text : std::string(); }
bool DrivingHud::BannerShown() const { return ShownSelf(banner_); }
std::string DrivingHud::ResetPrompt() const {
    switch (device_) {
        case Device::Pad: return MenuText("reset_prompt_pad");
        case Device::Touch: return MenuText("reset_prompt_touch");
        case Device::Keys: break;
    }
    return MenuText("reset_prompt_keys");
}

bool DrivingHud::ResetShown() const { return ShownSelf(reset_); }
bool DrivingHud::KeysCardShown() const { return ShownSelf(keysCard_); }
bool DrivingHud::GoalArrowShown() const { return ShownSelf(arrow_); }

// The huge value lies above the 1e8 limit that Update tests, so a card the player opened is never
// counted down. Hiding sets zero, which also ends the opening countdown if it is still running.
void DrivingHud::ToggleKeysCard() {
    const bool shown = !KeysCardShown();
    keysLeft_ = shown ? 1e9f : 0.0f;  // asked for: stays until asked away
    Show(keysCard_.get(), shown);
}

void DrivingHud::Update() {
    // Real seconds for what the player reads; the clock may be slowed by a panel.
    const float dt = float(engine().clock.unscaledDeltaTime);
    const GameHandler* handler = handler_.Get(engine());
    GameObject* truck = handler ? handler->selectedTruck.get() : nullptr;
    const auto* controller = truck ? truck->GetComponent<VehicleController>() : nullptr;

    bool lookingBack = false;
    if (const FollowCamera* camera = camera_.Get(engine())) lookingBack = camera->InHitchView();
    if (controller) {
        lookingBack = lookingBack || (controller->Gear() < 0 && controller->Speed() < -0.5f);
        if (Text* t = speed_.get()) t->text = std::to_string(int(std::lround(std::abs(controller->SpeedKmh()))));
        const bool reversing = controller->Gear() < 0;
        const bool standing = std::abs(controller->Speed()) < 0.3f && std::abs(controller->input.throttle) < 0.01f;
        if (Text* g = gear_.get()) g->text = standing ? "N" : reversing ? "R" : "D";
    }

    FadeTopBoxes(lookingBack, dt);

    // The hitch: banner and clunk once per coupling.
    const bool hitched = GameManager::Instance().isTrailerAttach;
    if (hitched && !wasHitched_) {
        bannerLeft_ = bannerTime;
        if (AudioSource* s = sound_.get(); s && s->clip) s->Play();
    }
    wasHitched_ = hitched;
    if (bannerLeft_ > 0.0f) bannerLeft_ -= dt;
    Show(banner_.get(), bannerLeft_ > 0.0f);

    const Input* in = engine().GetSystem<Input>();
    if (in) {
        bool pad = std::abs(in->LeftStick().x) > 0.3f || in->LeftTrigger() > 0.3f || in->RightTrigger() > 0.3f;
        for (int b = 0; b < int(GamepadButton::Count); ++b) pad = pad || in->GetButtonDown(GamepadButton(b));
        bool touch = false;
        for (const Finger& f : in->Fingers()) touch = touch || (f.down && f.index > 0);
        if (pad) device_ = Device::Pad;
        else if (touch) device_ = Device::Touch;
        else if (in->AnyKeyDown()) device_ = Device::Keys;
    }
    const bool offered = recovery && recovery->ResetOffered();
    Show(reset_.get(), offered);
    if (Text* label = resetLabel_.get(); label && offered) label->text = ResetPrompt();
    const bool asked = in && (in->GetKeyDown(Key::R) || in->GetButtonDown(GamepadButton::North));
    if (asked && recovery && controller) recovery->ResetTruck();

    if (in && (in->GetKeyDown(Key::H) || in->GetKeyDown(Key::F1))) ToggleKeysCard();
    // Counted while the game runs: a panel or the how-to-play over it keeps the card.
    const GameObject* help = handler ? handler->helpDialog.get() : nullptr;
    const bool covered = engine().clock.timeScale < 0.5 || (help && help->ActiveInHierarchy());
    if (keysLeft_ > 0.0f && keysLeft_ < 1e8f && !covered) {
        keysLeft_ -= dt;
        if (keysLeft_ <= 0.0f) Show(keysCard_.get(), false);
    }
}

void DrivingHud::FadeTopBoxes(bool lookingBack, float dt) {
    const float want = lookingBack ? lookBackAlpha : 1.0f;
    topAlpha_ += std::clamp(want - topAlpha_, -fadeRate * dt, fadeRate * dt);
    // How far they have moved aside: in step with the fade.
    const float aside = std::clamp((1.0f - topAlpha_) / std::max(1.0f - lookBackAlpha, 1e-3f), 0.0f, 1.0f);
    const float scale = 1.0f + (lookBackScale - 1.0f) * aside;
    // The countdown's plate belongs to the gameplay screen; it carries a group for this.
    const GameHandler* handler = handler_.Get(engine());
    const Text* countdown = handler ? handler->mission_time_text.get() : nullptr;
    GameObject* plate = countdown ? countdown->gameObject().Parent() : nullptr;
    auto* plateRect = plate ? plate->GetComponent<RectTransform>() : nullptr;
    auto* goalRect = arrow_ ? arrow_->GetComponent<RectTransform>() : nullptr;
    if (!homesKept_ && plateRect && goalRect) {
        timeHome_ = plateRect->anchoredPosition;
        goalHome_ = goalRect->anchoredPosition;
        homesKept_ = true;
    }
    if (arrow_) {
        if (auto* g = arrow_->GetComponent<CanvasGroup>()) g->alpha = topAlpha_;
        if (goalRect && homesKept_) {
            // Shrunk about its right end, which stays clear of the map button.
            const float shrunkBy = goalRect->sizeDelta.x * (1.0f - scale) * 0.5f;
            goalRect->anchoredPosition = goalHome_ + lookBackGoalSlide * aside + glm::vec2(shrunkBy, 0.0f);
            arrow_->localScale = glm::vec3(scale, scale, 1.0f);
        }
    }
    if (plate) {
        if (auto* g = plate->GetComponent<CanvasGroup>()) g->alpha = topAlpha_;
        if (plateRect && homesKept_) {
            plateRect->anchoredPosition = timeHome_ + lookBackTimeSlide * aside;
            plate->localScale = glm::vec3(scale, scale, 1.0f);
        }
    }
}

void DrivingHud::LateUpdate() {
    const GameHandler* handler = handler_.Get(engine());
    const FollowCamera* camera = camera_.Get(engine());
    GameObject* truck = handler ? handler->selectedTruck.get() : nullptr;
    // The arrow follows the road route a rig can drive (it sets off the way the truck
    // faces), pointing at the route some way ahead rather than across the blocks.
    std::optional<GoalWay> way;
    if (handler && truck && camera) {
        const glm::vec3 f = truck->Forward();
        const std::optional<glm::vec2> heading =
            glm::length(glm::vec2(f.x, f.z)) > 1e-3f ? std::optional(glm::normalize(glm::vec2(f.x, f.z))) : std::nullopt;
        static const RoadRouter kStraight;
        const TruckRecovery* r = recovery.get();
        way = WayToNextGoal(zone_.Get(engine()), *handler, truck->Position(), heading, r ? r->roadRoute : kStraight);
    }
    const bool any = way.has_value();
    Show(arrow_.get(), any);
    if (!any) return;
    std::optional<glm::vec3> next = way->goal.position;
    if (!way->route.empty()) {
        const glm::vec2 p = PointAhead(way->route, {truck->Position().x, truck->Position().z}, kArrowLookAhead);
        next = glm::vec3(p.x, truck->Position().y, p.y);
    }
    // Bearing of the goal from the truck, against the way the camera looks.
    glm::vec3 look = camera->gameObject().Forward();
    look.y = 0.0f;
    glm::vec3 to = *next - truck->Position();
    to.y = 0.0f;
    if (glm::length(look) < 1e-4f || glm::length(to) < 1e-4f) return;
    look = glm::normalize(look);
    const glm::vec3 dir = glm::normalize(to);
    const float cross = look.z * dir.x - look.x * dir.z;  // + when the goal is to the right
    arrowAngle_ = glm::degrees(std::atan2(cross, glm::dot(look, dir)));
    // A mirrored view (the hitch view) shows the world left for right: so does the arrow.
    if (const Camera* cam = camera->gameObject().GetComponent<Camera>(); cam && cam->mirrored)
        arrowAngle_ = -arrowAngle_;
    // Turned in steps of half a degree (under half a pixel at its tip): a camera that
    // drifts by a hair (under a pause) leaves the picture as it is, so it is not drawn again.
    const float shown = std::round(arrowAngle_ * 2.0f) * 0.5f;
    if (GameObject* plate = arrow_->FindChild("GoalArrowPlate"))
        if (GameObject* a = plate->FindChild("GoalArrow"))
            a->localRotation = glm::angleAxis(glm::radians(-shown), glm::vec3(0.0f, 0.0f, 1.0f));
    if (Text* d = distance_.get()) d->text = std::to_string(int(std::lround(way->length))) + " m";
}

}  // namespace hh
