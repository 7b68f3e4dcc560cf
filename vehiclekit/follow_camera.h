#pragma once
// The camera that follows the player's vehicle. It writes the pose of its own object
// (where the Camera component sits) in LateUpdate, after physics and every Update, from
// the target's interpolated pose, so it moves as smoothly as the truck is drawn.
//
// Views (CameraMode): third-person behind and above the rig, looking ahead of it along
// its way and rising while it reverses so a trailer stays in view; hood, fixed to the
// cab, turning into the hitch view (below) once the truck has backed for hitchViewDelay,
// a trailer hitched or not; wheel, at the wheel camera anchor; fixed, standing by the road and watching the
// truck pass, moving on ahead when it gets too far.
//
// The third-person view of a rig with a trailer sits partway behind the trailer when
// stopped or reversing; driving forwards it comes in behind the cab (towDistance), along
// the truck, looking a little into a turn.
// The third-person view comes in front of walls and buildings that would hide the rig,
// and eases back out once they are passed.
//
// The hitch view: with no trailer hitched, reversing in the third-person view (or the
// player asking, ToggleLookBack) moves the view behind and above the cab, looking back
// along the truck, so the fifth wheel and a trailer's kingpin behind it are seen
// together; driving forwards brings the usual view back. Both glide.
//
// With a trailer hitched the third-person view pulls back and up (distance 13, height
// 5) and the wheel view moves to the anchor's first child; AdjustCameraForTrailer and
// every mode change apply these rules. The hitch state comes from
// VehicleKitHooks::isTrailerAttached.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "vehiclekit/camera_mode.h"

namespace hh {

class FollowCamera : public Component {
public:
    static constexpr float kTrailerDistance = 13.0f;  // m, third-person with a trailer hitched
    static constexpr float kTrailerHeight = 5.0f;     // m, at least
    static constexpr float kOverTheLoad = 1.5f;       // m the view stands above a trailer's top
    static constexpr float kRearViewReach = 8.0f;     // m behind a hitched trailer's origin the hood's rear view aims

    Handle<GameObject> target;       // the vehicle followed; see SetTarget
    float defaultDistance = 8.0f;    // m behind the target, third-person, no trailer
    float defaultHeight = 3.5f;      // m above the target
    float distance = 8.0f;           // m, the follow distance now (set by the view rules)
    float height = 3.5f;             // m, the follow height now
    // The wheel view's anchor; with a trailer hitched the view sits at its first child.
    // An anchor outside the target's hierarchy is moved under the target when the
    // target is set, keeping its local offset. Without one, the target's descendant
    // named "WheelCamera" is taken, and failing that one is made on the target at
    // wheelOffset, with its first child at wheelTrailerOffset from it.
    Handle<GameObject> wheelCamera;
    glm::vec3 wheelOffset{1.7f, 1.1f, 2.6f};         // m in the target's space: beside the front wheel
    glm::vec3 wheelTrailerOffset{0.3f, 1.2f, -2.0f};  // m from the anchor: further out and up
    glm::vec3 hoodOffset{0.0f, 4.0f, 3.6f};  // m in the target's space (above the cab's front); or a child "HoodCamera"
    float hoodPitch = 6.0f;                  // degrees the hood view looks down
    float lookHeight = 1.5f;         // m above the target's origin the view aims at
    float lookAheadTime = 0.8f;      // s of travel ahead the third-person view aims
    float maxLookAhead = 8.0f;       // m
    float headingDamping = 3.0f;     // 1/s: how fast the view swings round behind the rig
    float heightDamping = 3.0f;      // 1/s
    float distanceDamping = 2.0f;    // 1/s: distance and height glide to new settings
    float reverseRise = 3.0f;        // m added to the height while reversing
    float reverseSpeed = 0.7f;       // m/s backwards at which the view counts as reversing
    // With a trailer hitched the view swings this share of the way from behind the truck
    // to behind the trailer. Stopped or creeping, the view leans towards the trailer, so
    // a trailer standing at an angle stays in view; driving on at towLeadSpeed and faster
    // it stands behind the cab along the truck's own heading, a driver's view of where
    // the truck goes: the kerb of a turn and the road it turns into are seen before the
    // cab gets there, whatever the trailer swinging in behind does.
    float trailerShare = 0.3f;          // stopped
    float towLeadShare = 0.0f;          // driving forwards at towLeadSpeed and faster
    float towLeadSpeed = 4.0f;          // m/s
    // Towing forwards the view also comes in closer, behind the cab instead of over the
    // trailer's tail: the cab fills more of the picture and its front shows over the
    // load from a lower height. It looks a little into the turn, by the rig's turning.
    float towDistance = 11.0f;          // m behind the truck, towing forwards
    float towAimDrop = 2.5f;            // m the aim sinks towing forwards: the cab and load, less sky
    // In a turn the trailer swings across the line behind the cab and would hide it:
    // the view rises with the swing, so the cab's front and the corner show over it.
    float towTurnRise = 4.0f;           // m added with the trailer towTurnAngle or more out of line
    float towTurnAngle = 35.0f;         // degrees
    float turnLookTime = 0.15f;         // s of the truck's turning the aim runs into a turn
    float maxTurnLook = 3.0f;           // degrees, at most
    float trailerReverseShare = 0.7f;   // reversing: watch where the trailer goes
    // Towing forwards, the view turns with the truck this promptly, so steering feels
    // direct (headingDamping is kept for the lone truck and for reversing).
    float towHeadingDamping = 10.0f;    // 1/s
    // The heading the view swings to runs this many seconds of the rig's turning ahead,
    // making up for the glide, so the view does not trail behind in a turn. Towing
    // forwards the lead is exactly the glide's lag, so the view stays on the truck's
    // heading through a turn instead of running ahead of it.
    float turnLead = 0.8f;              // s
    bool avoidObstacles = true;      // third-person: come in front of walls between rig and view
    float obstacleMargin = 0.4f;     // m kept clear of an obstacle's surface
    bool hitchView = true;           // reversing without a trailer brings the hitch view
    // Only once the truck has rolled backwards this long: Down held at a standstill (at a
    // red light) puts the gearbox in reverse without turning the view round.
    float hitchViewDelay = 0.5f;     // s
    // Where the hitch view stands and where it looks, in the target's space, unless the
    // target has a child "HitchCamera" (its position, looking along its +z): each truck
    // places its own clear of its roof, spoiler and stacks.
    glm::vec3 hitchViewOffset{0.0f, 5.5f, 1.2f};   // m: above the cab's back
    // Low enough on screen that a kingpin 8 m back stays clear of the top of the HUD.
    glm::vec3 hitchViewLookAt{0.0f, 0.0f, -7.0f};  // m: behind the truck
    float hitchViewDamping = 2.5f;   // 1/s: how fast the view moves between the two
    bool hitchViewMirrored = true;   // the hitch view is shown mirrored, as a reversing camera
    float hitchViewFieldOfView = 75.0f;  // degrees, vertical: the fifth wheel and a kingpin 10 m back
    float fixedStandOff = 25.0f;     // m ahead of the truck a fixed view is placed
    float fixedMaxDistance = 45.0f;  // m: a fixed view further away than this moves on
    // Every view keeps this far outside the boxes of the rig's own meshes (a hitched
    // trailer's always, the truck's in the fixed view), rising over one it would stand
    // in: a view gliding to a trailer just hitched, pulled in by a wall, or a trailer
    // swinging past a fixed view never shows the inside of the load.
    float rigClearance = 0.5f;       // m

    CameraMode Mode() const { return mode_; }
    void SetMode(CameraMode mode);
    // third-person → hood → wheel → fixed → third-person.
    void CycleMode();
    // Follows `vehicle` from the next frame on, starting without a glide.
    void SetTarget(GameObject* vehicle);
    // Applies the view rules for the current hitch state to the current mode.
    void AdjustCameraForTrailer();
    // Where the wheel view sits now: the anchor or its first child (null: no anchor).
    GameObject* WheelViewPoint() const { return wheelViewPoint_.get(); }
    // The player asks for the hitch view (or, in it, for the usual view back). Asking
    // switches to the third-person view first.
    void ToggleLookBack();
    // The third-person view is showing the hitch view (or mostly moved into it).
    // In the hood view, reversing shows the same rear view (with a trailer hitched too).
    bool InHitchView() const {
        return (mode_ == CameraMode::ThirdPerson || mode_ == CameraMode::Hood) && hitchBlend_ > 0.5f;
    }
    // The hitch view is wanted now (reversing, or asked for); the view glides after it.
    bool HitchViewWanted() const { return hitchWanted_; }

    void Awake() override;
    void LateUpdate() override;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    bool TrailerHitched() const;
    void ApplyThirdPersonRule();
    float RigTopAbove() const;  // m from the target's origin up to the top of the rig and its load
    // m above the target's origin the view must stand, `distance` behind it, to see the
    // cab's front over the front of `trailer`'s load (0: any height does).
    float SightOverTheLoad(const GameObject& trailer, float behind) const;
    // Raises `position` (world) out of the mesh boxes it stands in, grown by
    // rigClearance: a trailer's (hitched or about to be), the truck's too with `withTruck`.
    // Returns whether it moved.
    bool KeepOutOfRig(glm::vec3& position, bool withTruck) const;
    void ApplyWheelRule();
    void TargetChanged();
    Pose TargetPose() const;
    static Pose InterpolatedPose(const GameObject& go);
    // World pose of `point` (inside the target's hierarchy) moved with the target's
    // interpolated pose.
    Pose FollowPoint(const GameObject& point, const Pose& targetPose) const;
    glm::vec3 TargetVelocity(const Pose& pose, double dt);
    void UpdateThirdPerson(const Pose& pose, const glm::vec3& velocity, float dt);
    Pose HoodPose(const Pose& pose) const;
    void UpdateHood(const Pose& pose, const glm::vec3& velocity, float dt);
    // Counts the time the target has rolled backwards at `speed` (m/s along it) and
    // decides whether the rear view is wanted (only when `allowed`), gliding towards it.
    void TrackBacking(float speed, float dt, bool allowed);
    // Where the hitch view stands and what it looks at, following the truck's heading.
    void HitchViewPoints(const Pose& pose, float truckYaw, glm::vec3& standAt, glm::vec3& lookAt) const;
    // The rear view's wider, mirrored lens, by how far the view has moved into it.
    void ApplyHitchLens();
    void UpdateWheel(const Pose& pose);
    void UpdateFixed(const Pose& pose);
    void PlaceFixedAhead(const Pose& pose);
    // How far from `pivot` towards `wanted` the view may sit before the first static
    // obstacle (the rig itself and moving bodies do not count).
    float ClearDistance(const glm::vec3& pivot, const glm::vec3& wanted) const;

    CameraMode mode_ = CameraMode::ThirdPerson;
    Handle<GameObject> followed_;       // the target the state below belongs to
    Handle<GameObject> wheelViewPoint_;
    Handle<GameObject> hoodPoint_;      // the target's "HoodCamera", looked up once per target
    Handle<GameObject> hitchPoint_;     // and its "HitchCamera"
    float backingTime_ = 0.0f;          // s the target has been rolling backwards
    bool snap_ = true;                  // next update jumps to the view instead of gliding
    float heading_ = 0.0f;              // radians about +y, smoothed
    float shownDistance_ = 8.0f;
    float shownHeight_ = 3.5f;
    float reverseBlend_ = 0.0f;         // 0 driving forwards .. 1 reversing
    float lookAhead_ = 0.0f;            // m, smoothed
    Handle<GameObject> sightTrailer_;   // the trailer towSight_ was measured with
    float towSight_ = 0.0f;             // m, SightOverTheLoad for it
    float clearance_ = 1e9f;            // m from the pivot the view may sit, smoothed outwards
    bool hitchWanted_ = false;          // reversing (or asked) since the last forward drive
    bool lookBackAsked_ = false;
    float hitchBlend_ = 0.0f;           // 0 usual view .. 1 hitch view
    float baseFieldOfView_ = -1.0f;     // the camera's own, before the hitch view widened it
    glm::vec3 lastTargetPosition_{0.0f};
    glm::vec3 fixedPosition_{0.0f};
    static constexpr float kTrailerReach = 30.0f;        // m: trailers further from the truck are not looked at
};

}  // namespace hh
