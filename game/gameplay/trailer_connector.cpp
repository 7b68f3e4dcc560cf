/*
 * Couples a trailer to the truck and releases it again, keeping GameManager's isTrailerAttach in
 * step. A hitch point entering the trigger is hitched at once if the headings agree; otherwise it
 * is held in waiting_ and FixedUpdate tests it again each physics step until it lines up, leaves
 * or is no longer wanted. Hitch reads the reward from the trailer's label, joins the bodies, then
 * starts the countdown. DetachTrailer acts only while the flag is set.
 */
#include "game/gameplay/trailer_connector.h"

#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text_mesh.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/hitch_window.h"
#include "game/state/game_manager.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/wheel_collider.h"

namespace hh {

namespace {

constexpr size_t kLabelPrefixLength = 6;  // "Reward"

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Turns the wheel colliders under the trailer's "Wheel Colliders" on or off; false when
// the group or a wheel's component is missing (wheels before it keep their new state).
bool SetWheels(GameObject& trailerRoot, bool on) {
    GameObject* wheels = trailerRoot.FindChild("Wheel Colliders");
    if (!wheels) return false;
    for (size_t i = 0; i < wheels->ChildCount(); ++i) {
        WheelCollider* wheel = wheels->Child(i)->GetComponent<WheelCollider>();
        if (!wheel) return false;
        wheel->SetEnabled(on);
    }
    return true;
}

}  // namespace

// "Reward\n1500$" has 12 bytes: dropping the first 6 and the last leaves "\n1500", which trims to
// 1500. The prefix is cut by length and never compared, so any six-byte word works.
std::optional<int32_t> TrailerConnector::ParseRewardLabel(const std::string& label) {
    if (label.size() < kLabelPrefixLength + 1) return std::nullopt;
    const std::string number = label.substr(kLabelPrefixLength, label.size() - kLabelPrefixLength - 1);
    size_t i = 0, end = number.size();
    while (i < end && IsSpace(number[i])) ++i;
    while (end > i && IsSpace(number[end - 1])) --end;
    bool negative = false;
    if (i < end && (number[i] == '+' || number[i] == '-')) negative = number[i++] == '-';
    if (i == end) return std::nullopt;
    int64_t value = 0;
    for (; i < end; ++i) {
        const char c = number[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping one past the int32 maximum keeps the 64-bit value from overflowing on long
        // input and still lets -2147483648 through; the check after the sign is applied rejects
        // +2147483648.
        if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int32_t>::max() || value < std::numeric_limits<int32_t>::min())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

void TrailerConnector::OnTriggerEnter(GameObject& other) {
    if (other.tag != "TrailerConnector" || GameManager::Instance().isMissionDone) return;
    if (!LinedUp(other)) {
        // Only one hitch point waits at a time, so a later misaligned one replaces it.
        waiting_ = Handle<GameObject>(other);
        return;
    }
    Hitch(other);
}

void TrailerConnector::OnTriggerExit(GameObject& other) {
    if (waiting_.get() == &other) waiting_ = Handle<GameObject>();
}

void TrailerConnector::FixedUpdate() {
    GameObject* pin = waiting_.get();
    if (!pin) return;
    if (GameManager::Instance().isMissionDone || !pin->ActiveInHierarchy()) {
        waiting_ = Handle<GameObject>();
        return;
    }
    if (!LinedUp(*pin)) return;
    // Cleared before hitching, so a hitch that is refused is not tried again on every step; the
    // pin has to enter the trigger again.
    waiting_ = Handle<GameObject>();
    Hitch(*pin);
}

bool TrailerConnector::LinedUp(const GameObject& hitchPoint) const {
    const GameObject* root = &hitchPoint;
    while (root->Parent()) root = root->Parent();
    const GameObject* truck = &gameObject();
    while (truck->Parent()) truck = truck->Parent();
    if (root == truck) return true;  // hangs under the truck already: the hitch decides
    // Only the angle is tested here, as contact with the trigger already stands for closeness.
    return HeadingDifference(*truck, *root) <= kHitchCatchAngle;
}

bool TrailerConnector::Hitch(GameObject& hitchPoint) {
    GameManager& gm = GameManager::Instance();
    GameObject& truck = gameObject().Root();
    // The trailer is the root of the hitch point's hierarchy. A trailer already hitched
    // hangs under the truck, so its own root is the object just below the truck: the
    // truck itself is never taken for a trailer.
    GameObject* top = &hitchPoint;
    while (top->Parent() && top->Parent() != &truck) top = top->Parent();
    if (top == &truck) return false;
    GameObject& root = *top;
    // One trailer at a time: a second one would stay coupled with no way to release it.
    if (gm.isTrailerAttach && trailer && trailer.get() != &root) return false;
    // The trailer already coupled passes the test above, so meeting its hitch point again runs
    // these steps again on the same object.
    trailer = Handle<GameObject>(root);

    GameObject* label = root.ChildCount() > 0 ? root.Child(0) : nullptr;
    TextMesh* labelText = label ? label->GetComponent<TextMesh>() : nullptr;
    if (!labelText) return false;
    const std::optional<int32_t> reward = ParseRewardLabel(labelText->text);
    if (!reward) return false;
    gm.mission_reward = *reward;

    // The text has been read by now, so the label can be hidden.
    label->SetActive(false);

    GameObject* body = root.FindChild("Body");
    if (!body || body->ChildCount() == 0) return false;
    body->Child(0)->SetActive(true);

    root.SetPosition(gameObject().Position());

    TrailerPhysics* towing = root.GetComponent<TrailerPhysics>();
    if (!towing) return false;
    towing->SetEnabled(true);

    root.SetParent(&truck, true);

    RigidBody* trailerBody = root.GetComponent<RigidBody>();
    if (!trailerBody) return false;
    trailerBody->SetConstraints(RigidBody::None);

    ConfigurableJoint* joint = root.GetComponent<ConfigurableJoint>();
    RigidBody* truckBody = truck.GetComponent<RigidBody>();
    if (!joint || !truckBody) return false;
    joint->SetConnectedBody(truckBody);

    if (!SetWheels(root, true)) return false;

    // Set before the camera is adjusted, because the kit's isTrailerAttached hook answers from
    // this flag. The checks below can still return false with the trailer coupled.
    gm.isTrailerAttach = true;

    FollowCamera* camera = engine().FindObjectOfType<FollowCamera>();
    if (!camera) return false;
    camera->AdjustCameraForTrailer();

    GameHandler* handler = engine().FindObjectOfType<GameHandler>();
    if (!handler) return false;
    handler->StartCountdown();

    const int32_t mission = gm.mission_no;
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (mission < 0 || static_cast<size_t>(mission) >= handler->missions.size()) return false;
    GameObject* missionObject = handler->missions[static_cast<size_t>(mission)].get();
    if (!missionObject || missionObject->ChildCount() < 2) return false;
    missionObject->Child(1)->SetActive(true);
    return true;
}

void TrailerConnector::DetachTrailer() {
    GameManager& gm = GameManager::Instance();
    // Makes a repeated call harmless: both the detach control and a completed delivery can end up
    // here.
    if (!gm.isTrailerAttach) return;
    gm.isTrailerAttach = false;

    // If the trailer object is gone, the flag is still cleared and the camera still adjusted.
    // Unlike in Hitch, a missing component skips only its own step, so the trailer is unparented
    // regardless.
    if (GameObject* root = trailer.get()) {
        if (root->ChildCount() > 0) root->Child(0)->SetActive(false);
        if (auto* towing = root->GetComponent<TrailerPhysics>()) towing->SetEnabled(false);
        if (auto* joint = root->GetComponent<ConfigurableJoint>()) joint->SetConnectedBody(nullptr);
        SetWheels(*root, false);
        root->SetParent(nullptr, true);
    }
    AdjustCamera();
}

void TrailerConnector::AdjustCamera() {
    if (FollowCamera* camera = engine().FindObjectOfType<FollowCamera>()) camera->AdjustCameraForTrailer();
}

}  // namespace hh
