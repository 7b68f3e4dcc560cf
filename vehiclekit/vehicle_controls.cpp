#include "vehiclekit/vehicle_controls.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/kit_settings.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {

namespace {

Handle<VehicleController> gRegistered;

enum class SteeringStyle { Buttons, Wheel, Tilt };

// The accelerometer flag wins over the wheel, as the settings panel shows it. Tilt on
// a device without an accelerometer (a desktop) leaves the steering to the keys and
// the gamepad stick, which always count.
SteeringStyle CurrentStyle() {
    const KitSettings& s = KitSettings::Instance();
    if (s.useAccelerometer) return SteeringStyle::Tilt;
    if (s.useSteeringWheel) return SteeringStyle::Wheel;
    return SteeringStyle::Buttons;
}

float Dead(float v, float deadZone) {
    const float a = std::abs(v);
    if (a <= deadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (a - deadZone) / (1.0f - deadZone)), v);
}

// The widget layout, canvas units from a corner of the 1280×720 canvas. Icons are the
// renderer's named vector icons.
struct WidgetLayout {
    const char* name;
    const char* icon;
    glm::vec2 anchor;    // corner / edge of the canvas, 0..1
    glm::vec2 position;  // centre, from the anchor
    glm::vec2 size;
};
constexpr WidgetLayout kAccelerator{"Accelerator", "up", {1, 0}, {-100, 140}, {120, 200}};
constexpr WidgetLayout kBrake{"Brake", "down", {1, 0}, {-250, 110}, {130, 140}};
constexpr WidgetLayout kHandBrake{"HandBrake", "circle", {1, 0}, {-390, 90}, {110, 110}};
constexpr WidgetLayout kLeft{"Left", "left", {0, 0}, {110, 110}, {150, 150}};
constexpr WidgetLayout kRight{"Right", "right", {0, 0}, {290, 110}, {150, 150}};
constexpr WidgetLayout kWheel{"SteeringWheel", "wheel", {0, 0}, {200, 190}, {300, 300}};
constexpr WidgetLayout kCamera{"CameraChange", "camera", {1, 0.5f}, {-80, 90}, {100, 100}};
constexpr WidgetLayout kDetach{"Detach", "lock", {1, 0.5f}, {-80, -40}, {100, 100}};

}  // namespace

// ---- the controller driven ------------------------------------------------------------

void VehicleControls::Register(VehicleController& controller) { gRegistered = Handle<VehicleController>(controller); }

VehicleController* VehicleControls::Registered() { return gRegistered.get(); }

// ---- the model ------------------------------------------------------------------------

void VehicleControls::Press(VehicleControl control) { pressed_[size_t(control)] = true; }

void VehicleControls::Release(VehicleControl control) { pressed_[size_t(control)] = false; }

bool VehicleControls::IsHeld(VehicleControl control) const { return held_[size_t(control)]; }

void VehicleControls::ChangeCamera() {
    FollowCamera* camera = engine().FindObjectOfType<FollowCamera>();
    if (!camera) return;
    camera->CycleMode();
    cameraNameLeft_ = cameraNameTime;
    if (GameObject* label = widgets_.cameraName.get()) {
        if (GameObject* text = label->FindChild("Text"))
            if (Text* t = text->GetComponent<Text>()) t->text = cameraModeNames[size_t(camera->Mode())];
        label->SetActive(true);
    }
}

std::string VehicleControls::CameraNameShown() const {
    const GameObject* label = widgets_.cameraName.get();
    if (!label || !label->ActiveSelf()) return {};
    const GameObject* text = label->FindChild("Text");
    const Text* t = text ? text->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

void VehicleControls::ShowWidgets(bool shown) {
    widgetsShown_ = shown;
    if (GameObject* c = widgets_.canvas.get(); c && c->ActiveSelf() != shown) c->SetActive(shown);
}

// A held control's widget lights up, whichever device holds it.
void VehicleControls::LightHeldWidgets() {
    static const glm::vec4 kIdle{0.1f, 0.1f, 0.12f, 0.45f};
    static const glm::vec4 kLit{0.98f, 0.62f, 0.12f, 0.85f};
    for (size_t i = 0; i < held_.size(); ++i)
        if (Button* b = widgets_.held[i].get())
            if (Image* img = b->gameObject().GetComponent<Image>()) img->color = held_[i] ? kLit : kIdle;
}

void VehicleControls::Detach() {
    if (const auto& onDetach = VehicleKitHooks::Of(engine()).onDetach) onDetach();
}

void VehicleControls::DragSteeringWheel(float degrees) {
    wheelHeld_ = true;
    wheelAngle_ = glm::clamp(degrees, -wheelFullLock, wheelFullLock);
}

void VehicleControls::ReleaseSteeringWheel() { wheelHeld_ = false; }

float VehicleControls::TiltSteer(float degrees, float fullLock, float deadZone) {
    const float a = std::abs(degrees);
    if (a <= deadZone || fullLock <= deadZone) return 0.0f;
    return std::copysign(std::min(1.0f, (a - deadZone) / (fullLock - deadZone)), degrees);
}

// ---- frame ----------------------------------------------------------------------------

void VehicleControls::Awake() {
    if (buildWidgets) BuildWidgets();
}

void VehicleControls::OnDisable() {
    // A hidden control holds nothing: no pedal stays down behind a dialog.
    pressed_.fill(false);
    held_.fill(false);
    wheelHeld_ = false;
    wheelFinger_ = -1;
    output_ = DriverInput{};
    if (VehicleController* c = Registered(); c && c->acceptsPlayerInput) c->input = output_;
}

float VehicleControls::StepToward(float value, float target, float dt) const {
    // Back to straight at the return rate, towards a side at the steering rate (faster
    // when crossing over from the other side).
    const bool returning = target == 0.0f || (value != 0.0f && std::signbit(value) != std::signbit(target));
    const float rate = returning ? steerReturnRate : steerRate;
    const float step = rate * dt;
    if (std::abs(target - value) <= step) return target;
    return value + std::copysign(step, target - value);
}

void VehicleControls::Update() {
    const Input* in = engine().GetSystem<Input>();
    // Real seconds: the controls answer the player at the same speed whatever the game
    // clock does.
    const float dt = float(engine().clock.unscaledDeltaTime);
    const SteeringStyle style = CurrentStyle();
    ShowSteeringStyle();

    // Held controls, from calls and widgets; the steering buttons only in their style.
    // A widget is held while a finger that went down on it stays down (the input's own
    // finger tracking, so several fingers hold several widgets).
    for (size_t i = 0; i < held_.size(); ++i) {
        const Button* b = widgets_.held[i].get();
        held_[i] = pressed_[i] || (in && b && b->IsActiveAndEnabled() && in->Pointer().FingerOn(*b) >= 0);
    }
    if (style != SteeringStyle::Buttons)
        held_[size_t(VehicleControl::Left)] = held_[size_t(VehicleControl::Right)] = false;

    float keySteer = 0.0f;
    float accelerator = 0.0f, brakePedal = 0.0f, stickSteer = 0.0f;
    bool cameraPressed = false, detachPressed = false, lookBackPressed = false;
    bool keyDriving = false, touched = false;
    if (in) {
        for (const Finger& f : in->Fingers()) touched = touched || f.down;
        keyDriving = in->AnyKey();
        lookBackPressed = in->GetKeyDown(Key::V);
        auto key = [&](Key a, Key b) { return in->GetKey(a) || in->GetKey(b); };
        if (key(Key::Up, Key::W)) held_[size_t(VehicleControl::Accelerator)] = true;
        if (key(Key::Down, Key::S)) held_[size_t(VehicleControl::Brake)] = true;
        if (in->GetKey(Key::Space)) held_[size_t(VehicleControl::HandBrake)] = true;
        keySteer = float(key(Key::Right, Key::D)) - float(key(Key::Left, Key::A));
        cameraPressed = in->GetKeyDown(Key::C);
        detachPressed = in->GetKeyDown(Key::T);
        if (in->HasGamepad()) {
            keyDriving = keyDriving || in->RightTrigger() > 0.05f || in->LeftTrigger() > 0.05f ||
                         std::abs(in->LeftStick().x) > stickDeadZone;
            for (int b = 0; b < int(GamepadButton::Count); ++b) keyDriving = keyDriving || in->GetButton(GamepadButton(b));
            accelerator = in->RightTrigger();
            brakePedal = in->LeftTrigger();
            stickSteer = Dead(in->LeftStick().x, stickDeadZone);
            keySteer += float(in->GetButton(GamepadButton::DPadRight)) - float(in->GetButton(GamepadButton::DPadLeft));
            if (in->GetButton(GamepadButton::South)) held_[size_t(VehicleControl::HandBrake)] = true;
            cameraPressed = cameraPressed || in->GetButtonDown(GamepadButton::North);
            detachPressed = detachPressed || in->GetButtonDown(GamepadButton::West);
        }
    }
    // Pressed pedals ramp; a let-go pedal is off at once. Braking a truck that is still
    // rolling forwards is full at once: only reversing from a standstill ramps.
    const VehicleController* driven = Registered();
    const bool rollingOn = driven && driven->Speed() > 0.5f;
    acceleratorPedal_ = held_[size_t(VehicleControl::Accelerator)] ? std::min(1.0f, acceleratorPedal_ + pedalRate * dt) : 0.0f;
    brakePedal_ = !held_[size_t(VehicleControl::Brake)] ? 0.0f
                  : rollingOn || !driven            ? 1.0f
                                                    : std::min(1.0f, brakePedal_ + pedalRate * dt);
    accelerator = std::max(accelerator, acceleratorPedal_);
    brakePedal = std::max(brakePedal, brakePedal_);
    if (cameraPressed) ChangeCamera();
    if (detachPressed) Detach();
    if (lookBackPressed)
        if (FollowCamera* camera = engine().FindObjectOfType<FollowCamera>()) camera->ToggleLookBack();

    // The widgets come with a touch and go after a while of driving by keys or pad.
    if (touched) {
        keyDriving_ = 0.0f;
        ShowWidgets(true);
    } else if (keyDriving) {
        keyDriving_ += dt;
        if (keyDriving_ >= touchHideAfter) ShowWidgets(false);
    }
    if (cameraNameLeft_ > 0.0f) {
        cameraNameLeft_ -= dt;
        if (cameraNameLeft_ <= 0.0f)
            if (GameObject* label = widgets_.cameraName.get()) label->SetActive(false);
    }

    // Steering: keys and buttons ramp like a real wheel turned by hand; the on-screen
    // wheel and tilt are absolute.
    const float buttonDir = glm::clamp(float(held_[size_t(VehicleControl::Right)]) -
                                           float(held_[size_t(VehicleControl::Left)]) + keySteer,
                                       -1.0f, 1.0f);
    buttonSteer_ = StepToward(buttonSteer_, buttonDir, dt);
    ReadWheelFinger(in);
    if (!wheelHeld_) {
        const float back = wheelReturnSpeed * dt;
        wheelAngle_ = std::abs(wheelAngle_) <= back ? 0.0f : wheelAngle_ - std::copysign(back, wheelAngle_);
    }
    const float wheelSteer = style == SteeringStyle::Wheel ? wheelAngle_ / wheelFullLock : 0.0f;
    const bool tilting = style == SteeringStyle::Tilt && in && in->HasAccelerometer();
    const float tiltSteer = tilting ? TiltSteer(in->TiltAngle(), tiltFullLock, tiltDeadZone) : 0.0f;
    float steer = buttonSteer_;
    for (float s : {wheelSteer, tiltSteer, stickSteer})
        if (std::abs(s) > std::abs(steer)) steer = s;

    // A brake held through the stop holds the truck there for a moment rather than
    // reversing it at once; held on after it has stood still for `reverseAfterStop`, it
    // backs (the pedal ramps in from nothing, as from a fresh press).
    const bool braking = held_[size_t(VehicleControl::Brake)];
    if (!braking) {
        holdingAtStop_ = false;
    } else if (rollingOn) {
        holdingAtStop_ = true;
        stoodFor_ = 0.0f;
    } else if (holdingAtStop_ && driven && std::abs(driven->Speed()) < 0.3f) {
        stoodFor_ += dt;
        if (stoodFor_ >= reverseAfterStop) {
            holdingAtStop_ = false;
            brakePedal_ = 0.0f;
            brakePedal = 0.0f;
        }
    }

    output_ = DriverInput{};
    if (holdingAtStop_) {
        output_.brake = 1.0f;
    } else if (accelerator > 0.0f && brakePedal > 0.0f) {
        output_.brake = brakePedal;  // both pedals: stand on the brake
    } else {
        output_.throttle = accelerator - brakePedal;  // the gearbox brakes, then reverses
    }
    output_.steer = glm::clamp(steer, -1.0f, 1.0f);
    output_.handbrake = held_[size_t(VehicleControl::HandBrake)];
    LightHeldWidgets();

    // The wheel widget shows its turn as a rotation about the screen axis.
    if (GameObject* w = widgets_.wheelObject.get())
        w->localRotation = glm::angleAxis(glm::radians(-wheelAngle_), glm::vec3(0.0f, 0.0f, 1.0f));
    // The tilt gauge leans as far as the truck steers, whatever steers it.
    if (GameObject* device = widgets_.tiltDevice.get(); device && device->ActiveInHierarchy())
        device->localRotation =
            glm::angleAxis(glm::radians(-output_.steer * tiltFullLock), glm::vec3(0.0f, 0.0f, 1.0f));
    if (GameObject* note = widgets_.tiltNote.get()) {
        const bool noSensor = !(in && in->HasAccelerometer()) && !noTiltSensorText.empty();
        if (note->ActiveSelf() != noSensor) note->SetActive(noSensor);
        if (Text* t = note->GetComponent<Text>(); noSensor && t->text != noTiltSensorText) t->text = noTiltSensorText;
    }

    if (VehicleController* c = Registered(); c && c->acceptsPlayerInput) {
        c->input = output_;
        if (VehicleKitHooks::Of(engine()).controlsHeld) c->input = DriverInput{.brake = 1.0f};
        c->reversingAssist = reversingAssist && KitSettings::Instance().trailerBackingAssist;
    }
}

void VehicleControls::ReadWheelFinger(const Input* in) {
    const Button* wheel = widgets_.wheel.get();
    const int finger = (in && wheel && wheel->IsActiveAndEnabled()) ? in->Pointer().FingerOn(*wheel) : -1;
    const Finger* f = finger >= 0 ? in->GetFinger(finger) : nullptr;
    if (!f) {
        if (wheelFinger_ >= 0) wheelHeld_ = false;  // the finger on the wheel let go
        wheelFinger_ = -1;
        return;
    }
    const auto* rt = wheel->gameObject().GetComponent<RectTransform>();
    static const Canvas reference;
    const glm::vec2 canvasSize = reference.CanvasSize(Canvas::ScreenPixels());
    const glm::vec2 p = PointerDispatch::ToCanvas(*in, f->position) - rt->WorldRect(canvasSize).Center();
    if (finger != wheelFinger_) {  // grabbed: the wheel turns from where it is
        wheelFinger_ = finger;
        wheelHeld_ = true;
        wheelGrip_ = p;
        return;
    }
    // Close to the hub the finger's angle jumps about; wait until it is back out.
    if (glm::length(p) < 15.0f || glm::length(wheelGrip_) < 15.0f) {
        wheelGrip_ = p;
        return;
    }
    float turn = std::atan2(wheelGrip_.y, wheelGrip_.x) - std::atan2(p.y, p.x);  // + clockwise (y up)
    if (turn > glm::pi<float>()) turn -= glm::two_pi<float>();
    if (turn < -glm::pi<float>()) turn += glm::two_pi<float>();
    wheelAngle_ = glm::clamp(wheelAngle_ + glm::degrees(turn), -wheelFullLock, wheelFullLock);
    wheelGrip_ = p;
}

// ---- widgets --------------------------------------------------------------------------

void VehicleControls::BuildWidgets() {
    // The camera view's name, a small plate left of the camera button (off the middle
    // of the view), on a canvas of its own.
    GameObject& nameCanvas = gameObject().CreateChild("CameraModeName");
    nameCanvas.AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = -9; });
    nameCanvas.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
    });
    GameObject& plate = nameCanvas.CreateChild("Plate");
    plate.AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = r.anchorMax = kCamera.anchor;
        r.anchoredPosition = kCamera.position + glm::vec2(-150.0f, 0.0f);
        r.sizeDelta = {170.0f, 44.0f};
    });
    plate.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.04f, 0.06f, 0.12f, 0.75f);
        i.cornerRadius = 14.0f;
        i.raycastTarget = false;
    });
    GameObject& nameText = plate.CreateChild("Text");
    nameText.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
    });
    nameText.AddComponent<Text>([](Text& t) {
        t.fontSize = 24.0f;
        t.bold = true;
        t.raycastTarget = false;
    });
    // The plate is the object looked up by name; the canvas stays shown.
    plate.name = "CameraModeNamePlate";
    widgets_.cameraName = Handle<GameObject>(plate);
    plate.SetActive(false);

    GameObject& canvasObject = gameObject().CreateChild("VehicleControlsCanvas");
    widgets_.canvas = Handle<GameObject>(canvasObject);
    // Under every panel of the game: a dialog on top takes the presses.
    canvasObject.AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = -10; });
    canvasObject.AddComponent<RectTransform>([](RectTransform& r) {
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
    });
    auto make = [&](const WidgetLayout& layout) -> Button& {
        GameObject& go = canvasObject.CreateChild(layout.name);
        go.AddComponent<RectTransform>([&](RectTransform& r) {
            r.anchorMin = r.anchorMax = layout.anchor;
            r.anchoredPosition = layout.position;
            r.sizeDelta = layout.size;
        });
        go.AddComponent<Image>([&](Image& i) {
            i.color = glm::vec4(0.1f, 0.1f, 0.12f, 0.45f);
            i.cornerRadius = std::min(layout.size.x, layout.size.y) * 0.25f;
            i.icon = layout.icon;
        });
        return go.AddComponent<Button>();
    };
    widgets_.held[size_t(VehicleControl::Accelerator)] = Handle<Button>(make(kAccelerator));
    widgets_.held[size_t(VehicleControl::Brake)] = Handle<Button>(make(kBrake));
    widgets_.held[size_t(VehicleControl::HandBrake)] = Handle<Button>(make(kHandBrake));
    Button& left = make(kLeft);
    Button& right = make(kRight);
    widgets_.held[size_t(VehicleControl::Left)] = Handle<Button>(left);
    widgets_.held[size_t(VehicleControl::Right)] = Handle<Button>(right);
    widgets_.left = Handle<GameObject>(left.gameObject());
    widgets_.right = Handle<GameObject>(right.gameObject());
    Button& wheel = make(kWheel);
    wheel.gameObject().GetComponent<Image>()->cornerRadius = kWheel.size.x * 0.5f;
    widgets_.wheel = Handle<Button>(wheel);
    widgets_.wheelObject = Handle<GameObject>(wheel.gameObject());
    // One tap acts once even if two press dispatchers see it in the same frame.
    Handle<VehicleControls> self(this);
    Button& camera = make(kCamera);
    camera.onClick = [self, last = ~uint64_t(0)]() mutable {
        if (!self || self->engine().clock.frameCount == last) return;
        last = self->engine().clock.frameCount;
        self->ChangeCamera();
    };
    widgets_.camera = Handle<Button>(camera);
    Button& detach = make(kDetach);
    detach.onClick = [self, last = ~uint64_t(0)]() mutable {
        if (!self || self->engine().clock.frameCount == last) return;
        last = self->engine().clock.frameCount;
        self->Detach();
    };
    widgets_.detach = Handle<Button>(detach);
    BuildTiltIndicator(canvasObject);
    ShowSteeringStyle();
}

void VehicleControls::ShowSteeringStyle() {
    const SteeringStyle style = CurrentStyle();
    auto show = [](const Handle<GameObject>& go, bool on) {
        if (GameObject* g = go.get(); g && g->ActiveSelf() != on) g->SetActive(on);
    };
    show(widgets_.left, style == SteeringStyle::Buttons);
    show(widgets_.right, style == SteeringStyle::Buttons);
    show(widgets_.wheelObject, style == SteeringStyle::Wheel);
    show(widgets_.tiltObject, style == SteeringStyle::Tilt);
}

void VehicleControls::BuildTiltIndicator(GameObject& canvas) {
    // Where the wheel sits: a round plate, a device leaning with the steering between
    // two arrows, and a note above when the device has no accelerometer.
    GameObject& gauge = canvas.CreateChild("TiltIndicator");
    gauge.AddComponent<RectTransform>([&](RectTransform& r) {
        r.anchorMin = r.anchorMax = kWheel.anchor;
        r.anchoredPosition = kWheel.position - glm::vec2(0.0f, 40.0f);
        r.sizeDelta = glm::vec2(220.0f);
    });
    gauge.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.1f, 0.1f, 0.12f, 0.45f);
        i.cornerRadius = 110.0f;
        i.raycastTarget = false;
    });
    auto box = [](GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size) -> GameObject& {
        GameObject& go = parent.CreateChild(name);
        go.AddComponent<RectTransform>([&](RectTransform& r) {
            r.anchoredPosition = pos;
            r.sizeDelta = size;
        });
        return go;
    };
    for (const auto& [name, x] : {std::pair{"left", -78.0f}, std::pair{"right", 78.0f}}) {
        GameObject& arrow = box(gauge, name, glm::vec2(x, -10.0f), glm::vec2(40.0f));
        // Clang 14 cannot capture a structured binding in a lambda; a plain copy it can.
        const char* icon = name;
        arrow.AddComponent<Image>([&](Image& i) {
            i.color = glm::vec4(0.0f);
            i.icon = icon;
            i.iconColor = glm::vec4(1.0f, 0.85f, 0.3f, 0.9f);
            i.raycastTarget = false;
        });
    }
    GameObject& device = box(gauge, "Device", glm::vec2(0.0f, 6.0f), glm::vec2(74.0f, 128.0f));
    device.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.95f, 0.96f, 1.0f, 0.9f);
        i.cornerRadius = 14.0f;
        i.raycastTarget = false;
    });
    GameObject& screen = box(device, "Screen", glm::vec2(0.0f, 4.0f), glm::vec2(60.0f, 100.0f));
    screen.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.12f, 0.2f, 0.36f, 1.0f);
        i.cornerRadius = 6.0f;
        i.raycastTarget = false;
    });
    // Bottom centre, above the speedometer: the keys card stands over the gauge's left.
    GameObject& note = box(gauge, "Note", glm::vec2(450.0f, 25.0f), glm::vec2(460.0f, 56.0f));
    note.AddComponent<Image>([](Image& i) {
        i.color = glm::vec4(0.05f, 0.06f, 0.1f, 0.7f);
        i.cornerRadius = 16.0f;
        i.raycastTarget = false;
    });
    note.AddComponent<Text>([&](Text& t) {
        t.text = noTiltSensorText;
        t.fontSize = 20.0f;
        t.raycastTarget = false;
    });
    note.SetActive(false);
    widgets_.tiltObject = Handle<GameObject>(gauge);
    widgets_.tiltDevice = Handle<GameObject>(device);
    widgets_.tiltNote = Handle<GameObject>(note);
}

}  // namespace hh
