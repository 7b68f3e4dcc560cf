/*
 * Plays a two-part cartoon of coupling and delivering a trailer by starting tweens and one delayed
 * call, then letting them run. OnEnable starts PlayTutorial once; that schedules RunSecondPart,
 * which swaps the markers and caption and makes the trailer the truck's child. The two part flags
 * are what Update reads to choose which tyres turn and which way. The tweens are owned by this
 * component, so Reset can cancel them, undo the coupling, restore the saved positions and enter
 * PlayTutorial again.
 */
#include "game/tutorial/how_to_play.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/widgets/localized_label.h"

namespace hh {

namespace {

glm::vec3 Position(const RectTransform& rect) { return glm::vec3(rect.anchoredPosition, 0.0f); }

void Show(const Handle<RectTransform>& rect, bool shown) {
    if (RectTransform* r = rect.get()) r->gameObject().SetActive(shown);
}

}  // namespace

void HowToPlay::OnEnable() {
    if (played_) return;  // shown again: it goes on from where it is
    played_ = true;
    PlayTutorial();
}

void HowToPlay::PlayTutorial() {
    // Saved before the tweens move anything. Reset writes these positions back before it calls
    // PlayTutorial, so a replay saves the same values again.
    if (truck) defaultTruckPosition = Position(*truck);
    if (trailer) defaultTrailerPosition = Position(*trailer);
    MoveTruck(trailerPickPoint, kToPickSeconds);
    Pulse(pickPoint, 1.3f, 0.3f);
    Pulse(info, 1.3f, 0.5f);
    Pulse(race, 1.1f, 0.7f);
    Pulse(brake, 1.1f, 0.85f);
    if (RectTransform* wheel = steering.get())
        engine().tweens.RotateZ(wheel->gameObject(), kSteeringAngle, kSteeringLeg).PingPong().Owner(*this);
    // The delay is 0.1 s longer than the truck's 4 s move, so that move is over before the trailer
    // is hung on it.
    Invoke("RunSecondPart", kSecondPartDelay, [this] { RunSecondPart(); });
}

void HowToPlay::RunSecondPart() {
    Show(pickPoint, false);
    Show(dropPoint, true);
    Caption(kSecondCaptionKey, kSecondCaptionColour);
    isFirstPart = false;
    isSecondPart = true;
    MoveTruck(trailerDropPoint, kToDropSeconds);
    Pulse(dropPoint, 1.3f, 0.3f);
    if (trailer && truck) Reparent(*trailer, truck->gameObject());
}

void HowToPlay::Update() {
    // At 90 degrees a second, a 0.02 s frame turns a tyre by 1.8 degrees.
    const float turn = glm::radians(kTyreDegreesPerSecond * static_cast<float>(engine().clock.deltaTime));
    size_t count = 0;
    glm::vec3 axis(0.0f, 0.0f, 1.0f);
    if (isFirstPart) {
        count = 2;
    } else if (isSecondPart) {
        count = 4;
        axis = glm::vec3(0.0f, 0.0f, -1.0f);
    }
    for (size_t i = 0; i < count && i < tyres.size(); ++i)
        if (GameObject* tyre = tyres[i].get()) tyre->localRotation = glm::angleAxis(turn, axis) * tyre->localRotation;
}

void HowToPlay::SetScale() {
    for (const Handle<RectTransform>* rect : {&pickPoint, &info, &race, &brake})
        if (RectTransform* r = rect->get()) r->gameObject().localScale = glm::vec3(1.0f);
}

void HowToPlay::Reset() {
    // Only the panel's own: the countdown's blink and every other panel's animation go on.
    engine().tweens.CancelOwnedBy(*this);
    // A replay within the first 4.1 s would otherwise be cut short by the old run's pending second
    // part.
    CancelInvoke("RunSecondPart");
    SetScale();
    // The parent goes back first: an anchored position is relative to the parent, and Reparent
    // shifts it too, so the saved value must be written after.
    if (trailer) Reparent(*trailer, gameObject());
    if (truck) truck->anchoredPosition = glm::vec2(defaultTruckPosition);
    if (trailer) trailer->anchoredPosition = glm::vec2(defaultTrailerPosition);
    Show(pickPoint, true);
    Show(dropPoint, false);
    Caption(kFirstCaptionKey, kFirstCaptionColour);
    isFirstPart = true;
    isSecondPart = false;
    PlayTutorial();
}

void HowToPlay::GotIt() { gameObject().SetActive(false); }

void HowToPlay::Reparent(RectTransform& child, GameObject& parent) {
    GameObject& go = child.gameObject();
    // Reset also comes here when the trailer was never coupled.
    if (go.Parent() == &parent) return;
    // Inside the panel every rectangle keeps its size whatever the parent, so the
    // centre's shift is the whole change to undo; any canvas size gives the same shift.
    const Canvas* canvas = go.GetComponentInParent<Canvas>();
    const glm::vec2 size = canvas ? canvas->CanvasSize(Canvas::ScreenPixels()) : glm::vec2(1280.0f, 720.0f);
    const glm::vec2 before = child.WorldRect(size).Center();
    go.SetParent(&parent, false);
    const glm::vec2 after = child.WorldRect(size).Center();
    // If the new parent moves the centre from x 400 to x 520, -120 is added to bring it back.
    child.anchoredPosition += before - after;
}

void HowToPlay::Pulse(const Handle<RectTransform>& rect, float scale, float leg) {
    if (RectTransform* r = rect.get()) engine().tweens.Scale(r->gameObject(), glm::vec3(scale), leg).PingPong().Owner(*this);
}

void HowToPlay::MoveTruck(const glm::vec3& to, float seconds) {
    RectTransform* r = truck.get();
    if (!r) return;
    // Both callbacks hold a handle, not the raw pointer, and test it on each call, because the
    // tween outlives this function.
    Handle<RectTransform> target(r);
    engine().tweens.Vector(
        *r, [target] { return target ? glm::vec3(target->anchoredPosition, 0.0f) : glm::vec3(0.0f); },
        [target](const glm::vec3& p) {
            if (RectTransform* t = target.get()) t->anchoredPosition = glm::vec2(p);
        },
        to, seconds)
        .Owner(*this);
}

void HowToPlay::Caption(const char* key, const glm::vec4& colour) {
    if (Text* t = infoText.get()) {
        t->text = MenuText(key);
        t->color = colour;
    }
}

}  // namespace hh
