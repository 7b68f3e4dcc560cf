/*
 * Drives the truck by writing throttle, brake, steer and hand brake into the controller's input
 * once per Update. Bind must succeed first, because Observe and the followers dereference the
 * truck and controller it finds. Observe then takes one snapshot of the truck, and the current
 * phase either plans or follows. Planners fill path_, stopAt_ and progress_, all measured as arc
 * length of the rear axle, and FollowForward and FollowReverse turn those into input.
 * FollowForward also asks TrafficStop for an earlier stopping point. Failures end in GiveUp, which
 * records a reason and parks the truck in Done.
 */
#include "game/autopilot/autopilot.h"

// Sections: reading the truck · choosing a trailer · plans · following · the phases

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "game/autopilot/road_planner.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/mission_handler.h"
#include "game/gameplay/parking_point.h"
#include "game/state/game_manager.h"
#include "game/world/city_map.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_signal.h"
#include "game/world/traffic_spawner.h"
#include "vehiclekit/vehicle_controller.h"

namespace hh {

namespace {

using autopilot::DrivePath;
using autopilot::PathGoal;

constexpr float kDeg = 3.14159265f / 180.0f;

// Drops the height. The result's y is world z, which is why later code reads p.y for the grid's z
// index.
glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }

// A vector with almost no horizontal part yields +z instead of a division by zero, so callers get
// a unit direction.
glm::vec2 FlatDir(const glm::vec3& v) {
    const glm::vec2 d = Flat(v);
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : glm::vec2(0.0f, 1.0f);
}

bool Shown(const Handle<GameObject>& go) { return go && go->ActiveInHierarchy(); }

// Where the trailer's body (its "Trailer" collider) is centred, in metres behind the
// hitch along the trailer.
float BodyBehindHitch(GameObject& trailer) {
    // Searches direct children only, and takes the trailer's own position as the hitch point. With
    // forward (0, 1), the hitch at z = 10 and the box centre at z = 4, the result is 6.
    for (auto& child : trailer.Children()) {
        if (child->tag != "Trailer") continue;
        if (auto* box = child->GetComponent<BoxCollider>()) {
            const glm::vec3 centre = child->TransformPoint(box->center);
            return glm::dot(Flat(trailer.Position() - centre), FlatDir(trailer.Forward()));
        }
    }
    return 5.0f;  // about half a trailer
}

}  // namespace

const char* Autopilot::PhaseName() const {
    switch (phase_) {
        case Phase::ChooseTrailer: return "choosing a trailer";
        case Phase::ToTrailer: return "driving to the trailer";
        case Phase::Reversing: return "backing onto the hitch";
        case Phase::Towing: return "towing";
        case Phase::Holding: return "holding in the zone";
        case Phase::Done: return "done";
    }
    return "?";
}

// ---- reading the truck --------------------------------------------------------------

bool Autopilot::Bind() {
    // Looked up again on each call until a handler exists, so the autopilot may start before the
    // handler does.
    if (!handler_) handler_ = Handle<GameHandler>(engine().FindObjectOfType<GameHandler>());
    GameHandler* h = handler_.get();
    if (!h) return false;
    // Geometry is read again only when the selected truck changes. While no truck is selected this
    // branch runs every frame and leaves controller_ empty.
    if (!truck_ || truck_.get() != h->selectedTruck.get()) {
        truck_ = h->selectedTruck;
        controller_ = Handle<VehicleController>(truck_ ? truck_->GetComponent<VehicleController>() : nullptr);
        if (VehicleController* c = controller_.get()) {
            float front = 0.0f, rear = 0.0f;
            // When the axles cannot be worked out, rearAxleZ_ and wheelbase_ keep their earlier
            // values.
            if (MeanAxlePositions(c->tuning, front, rear)) {
                rearAxleZ_ = rear;
                wheelbase_ = front - rearAxleZ_;
            }
            if (GameObject* conn = truck_->FindChild("Connector")) connector_ = conn->localPosition;
            // The front bumper: the furthest forward of the truck's solid boxes.
            std::vector<BoxCollider*> boxes;
            truck_->GetComponentsInChildren<BoxCollider>(boxes);
            // A floor of 3 m ahead of the rear axle, so a truck without solid boxes still gets a
            // usable front.
            float nose = rearAxleZ_ + 3.0f;
            for (BoxCollider* b : boxes) {
                if (b->isTrigger) continue;
                // Centre of the box's front face, taken from the box's space through world space
                // into truck space, so boxes on offset children compare correctly.
                const glm::vec3 tip = b->gameObject().TransformPoint(b->center + glm::vec3(0.0f, 0.0f, 0.5f * b->size.z));
                nose = std::max(nose, truck_->InverseTransformPoint(tip).z);
            }
            frontAhead_ = nose - rearAxleZ_;
        }
    }
    // Searched once only. Without a spawner traffic_ stays empty, and TrafficStop then reports
    // nothing to wait for.
    if (!trafficLooked_) {
        trafficLooked_ = true;
        traffic_ = Handle<TrafficSpawner>(engine().FindObjectOfType<TrafficSpawner>());
    }
    return controller_.get() != nullptr;
}

Autopilot::Frame Autopilot::Observe() const {
    GameObject& truck = *truck_;
    Frame f;
    f.forward = FlatDir(truck.Forward());
    // A quarter turn clockwise seen from above: forward (0, 1) gives right (1, 0). SteerFor relies
    // on this sign for positive steer to mean right.
    f.right = {f.forward.y, -f.forward.x};
    f.rear = Flat(truck.TransformPoint({0.0f, 0.0f, rearAxleZ_}));
    f.fifthWheel = Flat(truck.TransformPoint(connector_));
    f.speed = controller_->Speed();
    return f;
}

// ---- choosing a trailer ---------------------------------------------------------------

namespace {

// The goal is for the rear axle, not the fifth wheel, so callers add the offset between them. With
// the default geometry, 20 + (-1.6 + 1.35) = 19.75 m ahead of the hitch puts the fifth wheel at 20
// m.
PathGoal LineUpGoal(const glm::vec2& hitch, const glm::vec2& forward, float lineUp) {
    PathGoal g;
    g.direction = forward;
    g.position = hitch + forward * lineUp;
    g.mergeLength = 20.0f;
    g.straightLength = 6.0f;
    return g;
}

// rearAhead is the distance from the trailer body's centre to the truck's rear axle with the rig
// in line. A body 5 m behind the hitch and an offset of -0.25 give 4.75 m past the zone's centre.
PathGoal ZoneGoal(const GameObject& zone, float rearAhead) {
    PathGoal g;
    g.direction = FlatDir(zone.Forward());
    g.position = Flat(zone.Position()) + g.direction * rearAhead;
    g.mergeLength = 30.0f;
    g.straightLength = 14.0f;
    return g;
}

}  // namespace

void Autopilot::StartMission() {
    GameHandler& h = *handler_;
    MissionHandler* mh = h.missionHandler.get();
    GameObject* zone = engine().Find(ParkingPoint::kObjectName);
    // Leaves the phase at ChooseTrailer, so Update tries again next frame.
    if (!mh || !zone) return;
    const Frame f = Observe();
    const float limit = float(59 * mh->minutes + mh->seconds);
    const float rearOffset = rearAxleZ_ - connector_.z;  // rear axle ahead of the fifth wheel (negative)

    struct Choice {
        int index = -1;
        bool inTime = false;
        float towTime = 0.0f;  // s expected
        int32_t reward = 0;
        float approach = std::numeric_limits<float>::max();
        autopilot::PlannedPath plan;
    } best;
    for (size_t i = 0; i < mh->trailers.size(); ++i) {
        GameObject* t = mh->trailers[i].get();
        if (!t) continue;
        const glm::vec2 hitch = Flat(t->Position());
        const glm::vec2 fwd = FlatDir(t->Forward());
        auto approach = autopilot::PlanPath(f.rear, f.forward, LineUpGoal(hitch, fwd, lineUpDistance + rearOffset));
        // The tow is planned from the pose the truck will have once hitched: fifth wheel on the
        // hitch point, facing the way the trailer faces.
        auto tow =
            autopilot::PlanPath(hitch + fwd * rearOffset, fwd, ZoneGoal(*zone, BodyBehindHitch(*t) + rearOffset));
        if (!approach || !tow) continue;
        // A fixed choice leaves one candidate; if that one has no route, the mission is given up
        // rather than another trailer taken.
        if (trailerChoice >= 0 && int(i) != trailerChoice) continue;
        Choice c;
        c.index = int(i);
        int signalled = 0;
        if (traffic_ && obeySignals)
            for (int node : tow->nodes) signalled += traffic_->SignalAt(node) ? 1 : 0;
        const float average = traffic_ ? std::min(towAverageSpeed, trafficTowSpeed) : towAverageSpeed;
        // Example: 850 m at 8.5 m/s is 100 s, and three junctions with lights add 27 s. With the
        // 36 s margin the countdown must allow at least 163 s for this trailer to count as in
        // time.
        c.towTime = tow->roadLength / average + signalWaitAllowance * float(signalled);
        c.inTime = c.towTime + towTimeMargin <= limit;
        c.reward = i < mh->trailerRewards.size() ? mh->trailerRewards[i] : 0;
        c.approach = approach->roadLength;
        c.plan = *approach;
        // In time first, then the best pay; when none looks in time, the quickest tow.
        const bool better = best.index < 0 || (c.inTime != best.inTime ? c.inTime
                                                : !c.inTime              ? c.towTime < best.towTime
                                                : c.reward != best.reward ? c.reward > best.reward
                                                                          : c.approach < best.approach);
        // The comparisons are strict, so a full tie keeps the trailer with the lower index.
        if (better) best = c;
    }
    if (best.index < 0) {
        GiveUp("no trailer of mission " + std::to_string(mission_) + " can be reached by road");
        return;
    }
    trailer_ = mh->trailers[size_t(best.index)];
    // The pose is stored because planning and reversing measure against it; PlanReverse refreshes
    // it before backing.
    hitch_ = Flat(trailer_->Position());
    trailerForward_ = FlatDir(trailer_->Forward());
    path_ = best.plan.path;
    stopAt_ = best.plan.stopAt;
    progress_ = 0.0f;
    attempts_ = 0;
    phase_ = Phase::ToTrailer;
}

// ---- plans ----------------------------------------------------------------------------

bool Autopilot::PlanToTrailer(const Frame& f) {
    // On failure the old path, stop and progress are left untouched.
    auto plan = autopilot::PlanPath(f.rear, f.forward,
                                    LineUpGoal(hitch_, trailerForward_, lineUpDistance + rearAxleZ_ - connector_.z));
    if (!plan) return false;
    path_ = plan->path;
    stopAt_ = plan->stopAt;
    progress_ = 0.0f;
    return true;
}

void Autopilot::PlanReverse(const Frame& f) {
    if (trailer_) {  // where it stands now, should anything have nudged it
        hitch_ = Flat(trailer_->Position());
        trailerForward_ = FlatDir(trailer_->Forward());
    }
    // Straight back along the trailer's axis; the path runs the way the truck travels.
    const float from = glm::dot(f.rear - hitch_, trailerForward_) + 3.0f;
    path_ = DrivePath::FromPolyline({hitch_ + trailerForward_ * from, hitch_ - trailerForward_ * 5.0f});
    progress_ = path_.Project(f.rear, 0.0f, path_.Length());
    stopAt_ = path_.Length();
}

bool Autopilot::PlanTow(const Frame& f) {
    GameObject* zone = engine().Find(ParkingPoint::kObjectName);
    if (!zone || !trailer_) return false;
    const float rearOffset = rearAxleZ_ - connector_.z;
    // Plans from the truck's actual pose, so it serves both right after hitching and when the rig
    // has strayed from its path.
    auto plan = autopilot::PlanPath(f.rear, f.forward, ZoneGoal(*zone, BodyBehindHitch(*trailer_) + rearOffset));
    if (!plan) return false;
    path_ = plan->path;
    stopAt_ = plan->stopAt;
    progress_ = 0.0f;
    return true;
}

// ---- following ------------------------------------------------------------------------

float Autopilot::SteerFor(const Frame& f, const glm::vec2& target) const {
    // Pure pursuit about the rear axle: the arc through the target tangent to the truck.
    // Forwards or backwards, that arc's curvature is tan(steer) / wheelbase.
    const glm::vec2 rel = target - f.rear;
    const float x = glm::dot(rel, f.right);
    // The floor of 1 m² keeps a target on top of the axle from dividing by zero or demanding
    // extreme lock.
    const float d2 = std::max(glm::dot(rel, rel), 1.0f);
    // The arc's curvature is 2x / d². A target 10 m ahead and 1 m right gives 2 / 101 = 0.0198,
    // and with a 3.7 m wheelbase an angle of about 4.2 degrees. A target behind keeps the same
    // sign of x, so reversing needs no special case.
    const float angle = std::atan(wheelbase_ * 2.0f * x / d2);
    // The controller scales the input by its speed-limited lock.
    const VehicleTuning& t = controller_->tuning;
    // Dividing by the lock at this speed cancels the controller's own scaling, so the wheels get
    // the angle asked for; beyond full lock it saturates at 1.
    const float lock = SteeringAt(t.steering, wheelbase_, f.speed).fullLock * kDeg;
    return std::clamp(angle / lock, -1.0f, 1.0f);
}

bool Autopilot::FollowForward(const Frame& f, float topSpeed, float bend) {
    DriverInput& in = controller_->input;
    // Searching only from 3 m back to 25 m ahead stops progress from jumping to another stretch
    // where the path passes close to itself.
    progress_ = path_.Project(f.rear, progress_ - 3.0f, progress_ + 25.0f);
    const float v = f.speed;
    const float remain = stopAt_ - progress_;
    // Arrival counts only once the truck has also come to rest; until then it keeps braking and
    // returns false.
    if (remain <= 0.3f) {
        Hold();
        return std::abs(v) < 0.15f;
    }
    // Looks further ahead with speed, for calmer steering: 12 m at 10 m/s, never under 6 m or over
    // 18 m.
    const float lookAhead = std::clamp(4.0f + 0.8f * std::abs(v), 6.0f, 18.0f);
    in.steer = SteerFor(f, path_.At(progress_ + lookAhead));
    in.handbrake = false;

    // The speed to be at now: every bend ahead and the stop, each reached by braking
    // at brakeDecel from here.
    float target = topSpeed;
    // From v² = bendSpeed² + 2·decel·d. A 15 m radius at 2.4 m/s² allows 6 m/s; seen 20 m ahead it
    // allows sqrt(36 + 88), about 11.1 m/s, now. The lowest limit over the next 80 m wins.
    for (float d = 0.0f; d <= 80.0f; d += 2.0f) {
        const float k = std::abs(path_.Curvature(progress_ + d));
        const float bendSpeed = k > 1e-4f ? std::sqrt(bend / k) : topSpeed;
        target = std::min(target, std::sqrt(bendSpeed * bendSpeed + 2.0f * brakeDecel * d));
    }
    // Plans on 80% of the braking, leaving some in reserve: 10 m short of the stopping band gives
    // about 5.9 m/s. The 0.8 m/s floor keeps the truck creeping in instead of stalling just short.
    target = std::min(target, std::max(0.8f, std::sqrt(2.0f * brakeDecel * 0.8f * (remain - 0.3f))));

    // Traffic ahead: a car or a person on the way, a red light, a junction still busy.
    const float wait = TrafficStop(f) - progress_;
    // Traffic beyond the planned stop is ignored, since the truck halts before reaching it.
    waitingForTraffic_ = wait < remain;
    if (waitingForTraffic_) {
        if (wait <= 0.3f) {
            Hold();
            // Waiting is not being stuck, so the clock restarts. Returning false keeps the phase
            // from advancing on a traffic stop.
            stuckTime_ = 0.0f;
            return false;
        }
        target = std::min(target, std::max(0.5f, std::sqrt(2.0f * brakeDecel * 0.8f * (wait - 0.3f))));
    }

    // Three bands: throttle grows with the shortfall, a slight excess under 0.4 m/s coasts on a
    // touch of throttle, and more than that brakes. The middle band prevents flicker between
    // throttle and brake. Being 1 m/s slow gives 0.55 throttle; 2 m/s fast gives 0.7 brake.
    const float err = target - v;
    if (err > 0.0f) {
        in.throttle = std::clamp(0.15f + 0.4f * err, 0.0f, 1.0f);
        in.brake = 0.0f;
    } else if (err > -0.4f) {
        in.throttle = 0.05f;
        in.brake = 0.0f;
    } else {
        in.throttle = 0.0f;
        in.brake = std::clamp(-0.35f * err, 0.0f, 1.0f);
    }
    // Counts only while the truck wants to move, barely does and has no traffic to wait for. One
    // frame outside that resets it, so giving up takes over 10 s without a break.
    stuckTime_ = (target > 1.0f && std::abs(v) < 0.2f && !waitingForTraffic_)
                     ? stuckTime_ + float(engine().clock.deltaTime)
                     : 0.0f;
    if (stuckTime_ > 10.0f) GiveUp(std::string("stuck while ") + PhaseName());
    return false;
}

// Returns true for a failed approach, not for success; Update learns of a hitch from
// isTrailerAttach.
bool Autopilot::FollowReverse(const Frame& f) {
    DriverInput& in = controller_->input;
    progress_ = path_.Project(f.rear, progress_ - 3.0f, progress_ + 10.0f);
    const float backing = -f.speed;
    in.steer = SteerFor(f, path_.At(progress_ + 4.0f + 0.5f * std::abs(backing)));
    in.handbrake = false;
    const float toGo = glm::dot(f.fifthWheel - hitch_, trailerForward_);
    // Slows in proportion to the distance left: 2.2 m/s from about 4.9 m out, 1.35 m/s at 3 m, and
    // a steady 0.6 m/s inside 1.3 m so it still reaches the hitch.
    const float target = std::clamp(0.45f * toGo, 0.6f, reverseSpeed);
    const float err = target - backing;
    if (err > 0.0f) {
        // Negative throttle drives backwards; the brake below acts on backing too fast.
        in.throttle = -std::clamp(0.2f + 0.4f * err, 0.0f, 1.0f);
        in.brake = 0.0f;
    } else {
        in.throttle = -0.05f;
        in.brake = std::clamp(-0.4f * err, 0.0f, 1.0f);
    }
    stuckTime_ = std::abs(f.speed) < 0.1f ? stuckTime_ + float(engine().clock.deltaTime) : 0.0f;
    // Missed: past the hitch, or about to meet the trailer off to one side, or held up.
    const float lateral = std::abs(glm::dot(f.fifthWheel - hitch_, glm::vec2(trailerForward_.y, -trailerForward_.x)));
    // A sideways error is tolerated further out, where steering can still remove it, but within
    // 1.5 m over half a metre off ends the attempt.
    return toGo < -0.8f || (toGo < 1.5f && lateral > 0.5f) || stuckTime_ > 4.0f;
}

void Autopilot::Hold() {
    DriverInput& in = controller_->input;
    in.throttle = 0.0f;
    in.brake = 1.0f;
    in.steer = 0.0f;
    in.handbrake = true;
}

void Autopilot::GiveUp(const std::string& why) {
    // Keeps the first reason. Nothing clears trouble_ afterwards, so Update stays in Done even
    // when a new mission starts.
    if (trouble_.empty()) trouble_ = why;
    phase_ = Phase::Done;
}

// ---- traffic --------------------------------------------------------------------------

void Autopilot::FindJunctionsOnPath() {
    junctions_.clear();
    committed_ = -1;
    // Length and start point identify the path this list belongs to; TrafficStop rebuilds the list
    // when either differs.
    junctionsPathLength_ = path_.Length();
    junctionsPathStart_ = path_.At(0.0f);
    const float reach = traffic::kBoxHalf + traffic::kStopLine;
    int inside = -1;
    for (float s = 0.0f; s <= path_.Length(); s += DrivePath::kStep) {
        const glm::vec2 p = path_.At(s);
        // Rounds to the nearest grid node, then the box test below decides whether the point is
        // really inside that junction.
        const int ix = int(std::lround((p.x - city::kGridOrigin) / city::kSpacing));
        const int iz = int(std::lround((p.y - city::kGridOrigin) / city::kSpacing));
        int node = -1;
        if (ix >= 0 && iz >= 0 && ix < city::kGridSize && iz < city::kGridSize) {
            const glm::vec2 c = city::NodePosition(city::NodeIndex(ix, iz));
            if (std::abs(p.x - c.x) < reach && std::abs(p.y - c.y) < reach) node = city::NodeIndex(ix, iz);
        }
        // Opens an entry only on entering a junction; later samples inside it just push its exit
        // along. Entries therefore stand in driving order, and a node crossed twice gets two.
        if (node != inside && node >= 0) {
            // The node the path arrives from: one grid step back against its direction.
            const glm::vec2 d = path_.Direction(s);
            // Example: entering grid node (3, 2) heading (1, 0) gives (2, 2) as the node it came
            // from. Off the grid, -1 is stored.
            const glm::vec2 back = city::NodePosition(node) - d * city::kSpacing;
            const int bx = int(std::lround((back.x - city::kGridOrigin) / city::kSpacing));
            const int bz = int(std::lround((back.y - city::kGridOrigin) / city::kSpacing));
            const bool onGrid = bx >= 0 && bz >= 0 && bx < city::kGridSize && bz < city::kGridSize;
            junctions_.push_back({node, s, s, d, onGrid ? city::NodeIndex(bx, bz) : -1});
        }
        if (node >= 0) junctions_.back().exit = s;
        inside = node;
    }
}

// The result is where the rear axle must stop, so distances seen from the front bumper are
// converted by frontAhead_.
float Autopilot::TrafficStop(const Frame& f) {
    constexpr float kFar = 1e9f;
    TrafficSpawner* traffic = traffic_.get();
    if (!traffic) return kFar;
    if (junctionsPathLength_ != path_.Length() || glm::length(junctionsPathStart_ - path_.At(0.0f)) > 1e-3f)
        FindJunctionsOnPath();
    const float v = std::max(0.0f, f.speed);
    float stop = kFar;

    // Something on the way: stop 3 m short of it.
    const float look = std::clamp(12.0f + v * v / (2.0f * brakeDecel), 15.0f, 60.0f);
    for (float d = 0.0f; d <= look; d += 1.0f) {
        const float s = progress_ + frontAhead_ + d;
        if (s > path_.Length()) break;
        float speed = 0.0f;
        if (traffic->Blocked(path_.At(s), 1.6f, f.rear + f.forward * frontAhead_, f.forward, &speed)) {
            // A car moving away leaves room: where it will be when the truck has braked
            // to its speed, less the gap a driver keeps.
            const float gap = 3.0f + 1.0f * speed;
            // A standing car 20 m ahead of the bumper gives a stop 17 m on. One moving away at 5
            // m/s needs an 8 m gap but gains 5.7 m from its own travel, giving 17.7 m.
            stop = progress_ + d - gap + (speed > 0.5f ? speed * speed / (2.0f * brakeDecel) : 0.0f);
            break;
        }
    }

    // The next junction: wait at its edge for the light and for the cars inside.
    const float trailerLength = GameManager::Instance().isTrailerAttach ? 14.0f : 0.0f;
    for (const PathJunction& j : junctions_) {
        if (j.exit + trailerLength < progress_) {
            if (committed_ == j.node) committed_ = -1;
            continue;
        }
        // Rear-axle position that leaves the bumper half a metre short of the junction: entering
        // at 50 m with the bumper 5.5 m ahead gives 44.
        const float line = j.enter - frontAhead_ - 0.5f;
        const float toLine = line - progress_;
        if (stop < line && toLine > -0.5f) {
            // Something stands between the truck and the junction (a car waiting at the
            // line): let it go first rather than holding the junction against it.
            committed_ = -1;
            break;
        }
        if (committed_ == j.node || toLine < -0.5f) {  // in it (or past stopping): hold it until clear
            // Repeated every frame while the truck is in or committed to the junction; the loop
            // then goes on to examine the next one.
            traffic->RequestJunction(j.node, j.from);
            committed_ = j.node;
            continue;
        }
        if (toLine > 80.0f) break;
        // Towing against the clock, the truck stops at red only while it has time in hand;
        // otherwise it goes on as soon as the junction is clear, the cars holding back.
        bool obey = obeySignals;
        if (obey && phase_ == Phase::Towing) {
            const float left = towLimit_ - float(engine().clock.time - towStart_);
            // Example: 170 m left takes 20 s plus 12 s to finish, so 32 s. With 100 s on the
            // clock, 68 s are in hand and the light is obeyed; with 90 s, 58 s are not enough.
            const float needed = (stopAt_ - progress_) / trafficTowSpeed + 12.0f;
            obey = left - needed > hurryMargin;
        }
        bool go = true;
        if (const TrafficSignal* signal = obey ? traffic->SignalAt(j.node) : nullptr) {
            // direction.y is world z, so a path running mostly along z reads the north-south lamp.
            const auto axis = std::abs(j.direction.y) >= std::abs(j.direction.x) ? signal_plan::Axis::NorthSouth
                                                                                  : signal_plan::Axis::EastWest;
            const signal_plan::Lamp lamp = signal->CarLamp(axis);
            if (lamp == signal_plan::Lamp::Red) go = false;
            // Amber stops the truck only if it can do so at 3 m/s² or less: at 10 m/s that takes
            // 16.7 m, and any closer it carries on.
            if (lamp == signal_plan::Lamp::Amber && toLine > v * v / (2.0f * 3.0f)) go = false;
        }
        // Asks for the junction only when about to need it, 28.7 m out at 10 m/s, so cars are not
        // held back early. A refusal makes the truck stop at the line.
        if (go && toLine <= v * v / (2.0f * brakeDecel) + 6.0f) {
            if (traffic->RequestJunction(j.node, j.from))
                committed_ = j.node;
            else
                go = false;
        }
        if (!go) stop = std::min(stop, line);
        // Only the first junction not yet entered or granted matters; those behind it are judged
        // once it is cleared.
        break;
    }
    return stop;
}

// ---- the phases -----------------------------------------------------------------------

void Autopilot::Update() {
    if (!Bind()) return;
    VehicleController& c = *controller_;
    // Set every frame, so it also takes hold on a truck that Bind has just switched to.
    c.acceptsPlayerInput = false;  // the autopilot has the wheel
    c.reversingAssist = true;
    const GameManager& gm = GameManager::Instance();
    GameHandler& h = *handler_;
    const Frame f = Observe();

    const bool driving = phase_ != Phase::ChooseTrailer && phase_ != Phase::Done;
    // Checked before the phases run, so a completed or changed mission ends driving from any of
    // them. This is also how a successful Holding finishes.
    if (driving && (gm.mission_no != mission_ || gm.isMissionDone || Shown(h.missionCompleteDialog))) {
        phase_ = Phase::Done;
        trailer_.reset();
    }

    switch (phase_) {
        case Phase::Done:
            Hold();
            if (!trouble_.empty() || Shown(h.missionCompleteDialog)) return;
            if (gm.mission_no == mission_ || gm.isMissionDone) return;
            phase_ = Phase::ChooseTrailer;
            [[fallthrough]];
        case Phase::ChooseTrailer:
            Hold();
            if (Shown(h.missionCompleteDialog) || gm.isMissionDone) return;
            if (!h.missionHandler || h.missionHandler->trailers.empty()) return;
            // Must be set before StartMission, whose failure message names the mission.
            mission_ = gm.mission_no;
            StartMission();
            return;
        case Phase::ToTrailer:
            if (!trailer_) return GiveUp("the chosen trailer is gone");
            // More than 6 m off the path, following it would cut across country, so a new route is
            // planned from here.
            if (glm::length(path_.At(progress_) - f.rear) > 6.0f && !PlanToTrailer(f))
                return GiveUp("lost the road to the trailer");
            if (FollowForward(f, cruiseSpeed, bendAccel)) {
                PlanReverse(f);
                stuckTime_ = 0.0f;
                phase_ = Phase::Reversing;
            }
            return;
        case Phase::Reversing:
            // Tested before steering, so a hitch made since the last frame is not mistaken for an
            // overshoot.
            if (gm.isTrailerAttach) {
                if (!PlanTow(f)) return GiveUp("no road from the trailer to the delivery place");
                stuckTime_ = 0.0f;
                towStart_ = engine().clock.time;
                if (const MissionHandler* mh = h.missionHandler.get()) towLimit_ = float(59 * mh->minutes + mh->seconds);
                phase_ = Phase::Towing;
                return;
            }
            if (FollowReverse(f)) {
                // Three misses are retried; the fourth gives up.
                if (++attempts_ > 3) return GiveUp("could not back onto the hitch");
                // Pull forward along the trailer's axis and try again.
                const float from = glm::dot(f.rear - hitch_, trailerForward_) - 3.0f;
                // Same line-up point as the first approach. From an axle 1 m ahead of the hitch,
                // from is -2 and to is 19.75, so the stop lies 21.75 m along. The extra 15 m of
                // path give the steering a target beyond the stop.
                const float to = lineUpDistance + rearAxleZ_ - connector_.z;
                path_ = DrivePath::FromPolyline(
                    {hitch_ + trailerForward_ * from, hitch_ + trailerForward_ * (to + 15.0f)});
                progress_ = path_.Project(f.rear, 0.0f, path_.Length());
                stopAt_ = to - from;
                stuckTime_ = 0.0f;
                phase_ = Phase::ToTrailer;
            }
            return;
        case Phase::Towing:
            if (!gm.isTrailerAttach) return GiveUp("the trailer came off");
            if (glm::length(path_.At(progress_) - f.rear) > 6.0f && !PlanTow(f))
                return GiveUp("lost the road to the delivery place");
            if (FollowForward(f, towSpeed, towBendAccel)) {
                holdTime_ = 0.0f;
                phase_ = Phase::Holding;
            }
            return;
        case Phase::Holding:
            Hold();
            holdTime_ += float(engine().clock.deltaTime);
            // Delivery normally ends this phase through the mission check above; after 10 s
            // without it the autopilot gives up.
            if (holdTime_ > 10.0f) GiveUp("the delivery zone did not take the trailer");
            return;
    }
}

}  // namespace hh
