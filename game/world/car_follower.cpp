#include "game/world/car_follower.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "game/world/junction_arbiter.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_pool.h"

namespace hh {

namespace {

using traffic::Box;
using traffic::Flat;
using traffic::LeftOf;
using traffic::Segment;
using traffic::kMinGap;
using traffic::kPersonRadius;

constexpr float kNone = std::numeric_limits<float>::max();
// Car following: standstill gap (kMinGap), time gap, comfortable acceleration and
// braking; hard braking is capped so a car never stops in an instant.
constexpr float kTimeGap = 1.0f;       // s
constexpr float kAccel = 2.5f;         // m/s2
constexpr float kComfortBrake = 2.5f;  // m/s2
constexpr float kMaxBrake = 8.0f;      // m/s2
constexpr float kLookAhead = 45.0f;    // m of road a car watches
constexpr float kRightTurnSpeed = 4.5f;   // m/s round the tight corner
constexpr float kLeftTurnSpeed = 6.0f;    // m/s round the wide one
constexpr float kNoSignalSpeed = 8.0f;    // m/s into a junction without lights
constexpr float kObstacleMargin = 0.35f;  // m kept clear of the truck's sides
constexpr float kTruckGap = 6.0f;         // m a car stops short of the truck or its trailer
constexpr float kBumpReach = 1.5f;        // m ahead of its bumper a touching truck holds a car
// Passing a rig: after a wait, over to the other side of the road (one lane's width),
// if nothing comes for a good stretch, and back once the rig is behind.
constexpr float kPassWait = 2.5f;         // s held up before passing
constexpr float kPassShift = 4.5f;        // m over to the left
constexpr float kShiftSpeed = 1.8f;       // m/s sideways
constexpr float kPassSpeed = 5.0f;        // m/s going by
constexpr float kOncomingClear = 110.0f;  // m of the other side that must be free of cars
// Held up longer than this with no way past, a car turns round in the road (a half
// circle onto the other lane, taking kTurnRoundTime) and goes back the way it came.
constexpr float kGiveUpWait = 10.0f;      // s
constexpr float kTurnRoundTime = 3.0f;    // s
constexpr float kTurnRoundClear = 40.0f;  // m of the other lane towards the car that must be free of moving cars
constexpr float kQueueGap = 4.0f;         // m: a car this close behind a held one is held with it
constexpr float kFreeAgain = 4.0f;        // m/s: going this fast, a car is no longer held up
// Backing off for a rig that reverses into a car.
constexpr float kBackOffAfter = 0.3f;     // s touched before it gives way
constexpr float kBackOffSpeed = 3.0f;     // m/s, the rig's own reversing speed
constexpr float kPushedHold = 0.25f;      // s a car backs off for the car in front of it

const traffic::LaneNetwork& Net() { return traffic::TownLanes(); }

float TurnSpeed(Segment::Turn t, float cruise) {
    switch (t) {
        case Segment::Turn::Right: return kRightTurnSpeed;
        case Segment::Turn::Left: return kLeftTurnSpeed;
        case Segment::Turn::Straight: break;
    }
    return cruise;
}

}  // namespace

void CarFollower::SpeedPlan::StopWithin(float d) {
    target = std::min(target, std::sqrt(2.0f * kComfortBrake * std::max(0.0f, d)));
    nearest = std::min(nearest, d);
}

void CarFollower::DriveAll(float dt) {
    sight_.passing.clear();
    for (const TrafficPool::CarSlot& slot : pool_.CarSlots())
        if (const TrafficCar* c = slot.Alive(); c && c->shift_ > 0.3f) sight_.passing.push_back(traffic::CarBox(*c));
    for (TrafficPool::CarSlot& s : pool_.CarSlots())
        if (TrafficCar* c = s.Alive()) Drive(*c, dt);
}

void CarFollower::PickNextTurn(TrafficCar& car) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    car.nextTurn_ = -1;
    if (seg.kind != Segment::Kind::Lane || seg.next.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, seg.next.size() - 1);
    car.nextTurn_ = seg.next[pick(rng_)];
}

void CarFollower::Place(TrafficCar& car) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    const glm::vec2 d = seg.Direction(car.along_);
    const glm::vec2 p = seg.At(car.along_) + LeftOf(d) * car.shift_;
    car.gameObject().SetPositionAndRotation({p.x, 0.0f, p.y}, traffic::Facing(d));
}

// ---- one car's frame ---------------------------------------------------------------------

void CarFollower::Drive(TrafficCar& car, float dt) {
    const bool touched = NoticeTouch(car);
    if (car.turnRound_ >= 0.0f || ChooseWayPast(car)) {
        TurnRound(car, dt);
        return;
    }
    const float shiftTo = car.passing_ ? kPassShift : 0.0f;
    car.shift_ += std::clamp(shiftTo - car.shift_, -kShiftSpeed * dt, kShiftSpeed * dt);
    if (car.bumpedFor_ > 0.0f || car.pushedFor_ > 0.0f) {
        StandStill(car, touched, dt);
        return;
    }
    // The speed to be at now: the cruise or turning speed, and for everything ahead the
    // speed from which comfortable braking stops the car in time.
    SpeedPlan plan;
    plan.target = car.cruiseSpeed;
    plan.limit = plan.nearest = kNone;
    KeepBehindCarAhead(car, plan);
    KeepClearOfRig(car, plan);
    ApproachJunction(car, plan);
    Move(car, plan, dt);
    FollowWay(car);
    Place(car);
}

bool CarFollower::NoticeTouch(TrafficCar& car) {
    // A touch of the truck in front of the car stops it; it waits until the truck has
    // been clear of its way for a second. Touched at the side or from behind, its way
    // is free and it drives on, out of the rig's way: standing there it would box in a
    // truck that cannot push it.
    const Box me = traffic::CarBox(car);
    bool touched = false;
    for (const Box& b : sight_.Rig()) {
        if (glm::length(b.centre - me.centre) > glm::length(b.half) + glm::length(me.half) + 0.5f) continue;
        const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const glm::vec2& k : corners) {
            const glm::vec2 mine = me.centre + me.axisX * (k.x * me.half.x) + me.axisZ * (k.y * me.half.y);
            const glm::vec2 theirs = b.centre + b.axisX * (k.x * b.half.x) + b.axisZ * (k.y * b.half.y);
            if (b.Contains(mine, 0.15f) || me.Contains(theirs, 0.15f)) touched = true;
        }
        if (b.Contains(me.centre, 0.15f) || me.Contains(b.centre, 0.15f)) touched = true;
    }
    if (touched) {
        bool truckAhead = false;
        GapToObstacle(car, kBumpReach, &truckAhead);
        if (truckAhead) car.bumpedFor_ = 1.0f;
    }
    return touched;
}

bool CarFollower::ChooseWayPast(TrafficCar& car) {
    // Held up by the rig for a while: over to the other side of the road and past it,
    // when that side is free; back into the lane once the rig is behind. Held up for
    // long with no way past, it turns round.
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (!car.passing_) {
        if (car.heldFor_ > kPassWait && car.yielding_ && MayPass(car, car.heldFor_ > kGiveUpWait)) {
            car.passing_ = true;
            car.bumpedFor_ = 0.0f;
        } else if (car.heldFor_ > kGiveUpWait && car.bumpedFor_ <= 0.0f && MayTurnRound(car)) {
            car.turnRound_ = 0.0f;
            car.turnFrom_ = Flat(car.gameObject().Position());
            car.turnDir_ = seg.Direction(car.along_);
            return true;
        }
    } else if (seg.kind != Segment::Kind::Lane || PastTheRig(car) ||
               car.along_ + 0.5f * car.length > seg.length - traffic::kStopLine - 12.0f) {
        car.passing_ = false;
    }
    return false;
}

void CarFollower::StandStill(TrafficCar& car, bool touched, float dt) {
    if (!touched) car.bumpedFor_ -= dt;
    const bool pushed = car.pushedFor_ > 0.0f;
    car.pushedFor_ -= dt;
    car.speed_ = 0.0f;
    car.stillFor_ += dt;
    car.heldFor_ += dt;
    // Pressed by the rig backing into it: it backs off along its lane as far as the
    // car behind leaves room, rather than stand there as a wall.
    if ((touched && car.heldFor_ > kBackOffAfter) || pushed) BackOff(car, dt);
    Place(car);
}

void CarFollower::KeepBehindCarAhead(const TrafficCar& car, SpeedPlan& plan) const {
    const float v = car.speed_;
    float leaderSpeed = 0.0f;
    const TrafficCar* leader = nullptr;
    const float gap = GapToCarAhead(car, kLookAhead, leaderSpeed, &leader);
    // Queued close behind a car the rig holds up, it is held up too.
    plan.held = gap < kQueueGap && leader && leader->heldFor_ > 0.0f;
    if (gap < kNone) {
        // Room to stop behind the car ahead were it to brake as hard as this one may.
        plan.StopWithin(gap - kMinGap - kTimeGap * v * 0.5f + leaderSpeed * leaderSpeed / (2.0f * kComfortBrake));
        plan.limit = std::min(plan.limit, gap - 0.5f);
    }
}

void CarFollower::KeepClearOfRig(TrafficCar& car, SpeedPlan& plan) const {
    const float v = car.speed_;
    bool truckAhead = false;
    const float obstacle = GapToObstacle(car, std::min(kLookAhead, 8.0f + 3.0f * v), &truckAhead);
    car.yielding_ = truckAhead && obstacle < kTruckGap + 2.0f + v * v / (2.0f * kComfortBrake);
    plan.held = plan.held || car.yielding_;
    if (car.passing_) plan.target = std::min(plan.target, kPassSpeed);
    // Stopped closer to the rig than the gap it keeps (the rig came at it): it backs off,
    // never standing against the cab.
    plan.backOff = truckAhead && obstacle < kTruckGap - 2.0f && v < 0.3f && !car.passing_;
    if (obstacle < kNone) {
        // The rig gets room to back and turn: a car stops well short of it.
        const float gapKept = truckAhead ? kTruckGap : kMinGap;
        plan.StopWithin(obstacle - gapKept);
        plan.limit = std::min(plan.limit, obstacle - 0.3f);
    }
}

void CarFollower::ApproachJunction(TrafficCar& car, SpeedPlan& plan) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (seg.kind == Segment::Kind::Turn) {
        plan.target = std::min(plan.target, TurnSpeed(seg.turn, car.cruiseSpeed));
        return;
    }
    if (car.nextTurn_ < 0) PickNextTurn(car);
    if (car.nextTurn_ < 0) return;
    const float v = car.speed_;
    const float front = car.along_ + 0.5f * car.length;
    const float toLine = seg.length - traffic::kStopLine - front;
    const Segment& t = Net().segments[size_t(car.nextTurn_)];
    float turnSpeed = TurnSpeed(t.turn, car.cruiseSpeed);
    if (!junctions_.SignalAt(t.junction)) turnSpeed = std::min(turnSpeed, kNoSignalSpeed);
    const float toBox = std::max(0.0f, seg.length - front);
    plan.target = std::min(plan.target, std::sqrt(turnSpeed * turnSpeed + 2.0f * kComfortBrake * toBox));
    if (car.junction_ < 0 && toLine < 1.0f && v < 0.5f && junctions_.TruckHolds(t.junction)) plan.held = true;
    if (car.junction_ < 0 && toLine <= v * v / (2.0f * kComfortBrake) + 3.0f) {
        // A car waiting at the line goes before cars let in that are still coming
        // and can stop: otherwise a stream of oncoming cars would hold a left turn
        // (and the queue behind it) for the whole green.
        std::vector<TrafficCar*> yieldable;
        const bool waiting = toLine < 1.0f && v < 0.5f;
        if (junctions_.MayEnter(car, car.nextTurn_, toLine, waiting ? &yieldable : nullptr)) {
            for (TrafficCar* other : yieldable) junctions_.Release(*other);
            junctions_.Admit(car, car.nextTurn_);
        }
    }
    if (car.junction_ < 0) {
        plan.StopWithin(toLine);
        plan.limit = std::min(plan.limit, std::max(0.0f, toLine));
    }
}

void CarFollower::Move(TrafficCar& car, const SpeedPlan& plan, float dt) {
    const float v = car.speed_;
    const float accel = std::clamp(2.0f * (plan.target - v), -kMaxBrake, kAccel);
    float vNew = std::max(0.0f, v + accel * dt);
    if (plan.nearest < 0.3f && vNew < 0.6f && accel <= 0.0f) vNew = 0.0f;  // at the stop point: stand, do not creep
    float step = vNew * dt;
    if (step > std::max(0.0f, plan.limit)) {
        step = std::max(0.0f, plan.limit);
        vNew = std::min(vNew, step / dt);
    }
    car.speed_ = vNew;
    car.stillFor_ = vNew < 0.05f ? car.stillFor_ + dt : 0.0f;
    // The wait counts on while it only creeps up (in a queue whose head has turned away);
    // driving on freely ends it.
    if (plan.held && vNew < 0.3f) car.heldFor_ += dt;
    else if (vNew > kFreeAgain) car.heldFor_ = 0.0f;
    if (plan.backOff && step <= 0.0f) BackOff(car, dt);
    car.along_ += step;
}

void CarFollower::FollowWay(TrafficCar& car) {
    for (int hop = 0; hop < 2; ++hop) {
        const Segment& here = Net().segments[size_t(car.segment_)];
        if (car.along_ <= here.length) break;
        int next = -1;
        if (here.kind == Segment::Kind::Lane) {
            if (car.junction_ < 0 && car.nextTurn_ >= 0) junctions_.Admit(car, car.nextTurn_);  // past the line: go on
            next = car.nextTurn_;
        } else if (!here.next.empty()) {
            next = here.next[0];
        }
        if (next < 0) {
            car.along_ = here.length;
            car.speed_ = 0.0f;
            break;
        }
        car.along_ -= here.length;
        car.segment_ = next;
        car.nextTurn_ = -1;
        if (Net().segments[size_t(next)].kind == Segment::Kind::Lane) PickNextTurn(car);
    }
    const Segment& now = Net().segments[size_t(car.segment_)];
    // Clear of the junction once its rear is past the crossing on the lane leaving it.
    if (car.junction_ >= 0 && now.kind == Segment::Kind::Lane && now.fromNode == car.junction_ &&
        car.along_ - 0.5f * car.length > traffic::kCrossingFar)
        junctions_.Release(car);
}

// ---- what is ahead -------------------------------------------------------------------------

glm::vec2 CarFollower::PointAhead(const TrafficCar& car, float ahead) const {
    int segIndex = car.segment_;
    float s = car.along_ + ahead;
    int nextTurn = car.nextTurn_;
    for (int hop = 0; hop < 3; ++hop) {
        const Segment& seg = Net().segments[size_t(segIndex)];
        if (s <= seg.length) return seg.At(s) + LeftOf(seg.Direction(s)) * car.shift_;
        const int next = seg.kind == Segment::Kind::Lane ? nextTurn : (seg.next.empty() ? -1 : seg.next[0]);
        if (next < 0) return seg.At(seg.length) + seg.Direction(seg.length) * (s - seg.length);
        s -= seg.length;
        segIndex = next;
        nextTurn = -1;
    }
    const Segment& seg = Net().segments[size_t(segIndex)];
    return seg.At(std::min(s, seg.length));
}

float CarFollower::GapToCarAhead(const TrafficCar& car, float lookAhead, float& leaderSpeed,
                                 const TrafficCar** leader) const {
    // The segments on the car's way, each with the distance from the car's centre to
    // its start. Beyond a lane's end every way out counts: a car ahead that turns off is
    // still in front until it has left the junction.
    struct Piece {
        int segment;
        float start;
    };
    Piece pieces[8];
    int n = 0;
    const Segment& seg = Net().segments[size_t(car.segment_)];
    pieces[n++] = {car.segment_, -car.along_};
    const float beyond = seg.length - car.along_;
    if (seg.kind == Segment::Kind::Lane) {
        for (int t : seg.next)
            if (n < 6) pieces[n++] = {t, beyond};
        if (car.nextTurn_ >= 0) {
            const Segment& t = Net().segments[size_t(car.nextTurn_)];
            pieces[n++] = {t.outLane, beyond + t.length};
        }
    } else if (!seg.next.empty()) {
        pieces[n++] = {seg.next[0], beyond};
    }
    float best = kNone;
    for (const TrafficPool::CarSlot& s : pool_.CarSlots()) {
        const TrafficCar* other = s.Alive();
        if (!other || other == &car) continue;
        for (int i = 0; i < n; ++i) {
            if (other->segment_ != pieces[i].segment) continue;
            const float d = pieces[i].start + other->along_;
            const bool ahead = d > 0.0f || (d == 0.0f && other->slot_ < car.slot_);
            if (!ahead || d > lookAhead + other->length) continue;
            const float gap = d - 0.5f * (other->length + car.length);
            if (gap < best) {
                best = gap;
                leaderSpeed = other->speed_;
                if (leader) *leader = other;
            }
        }
    }
    return best;
}

float CarFollower::GapToObstacle(const TrafficCar& car, float lookAhead, bool* truck) const {
    const glm::vec2 at = Flat(car.gameObject().Position());
    const float reach = lookAhead + car.length;
    const Box* near[16];
    int boxes = 0;
    for (const Box& b : sight_.Rig())
        if (boxes < 16 && glm::length(b.centre - at) < reach + glm::length(b.half)) near[boxes++] = &b;
    const glm::vec2* people[16];
    int persons = 0;
    for (const glm::vec2& p : sight_.roadPeople)
        if (persons < 16 && glm::length(p - at) < reach) people[persons++] = &p;
    const Box* passers[8];
    int passing = 0;
    for (const Box& b : sight_.passing)
        if (passing < 8 && glm::length(b.centre - at) > 0.01f && glm::length(b.centre - at) < reach + b.half.y)
            passers[passing++] = &b;
    if (boxes == 0 && persons == 0 && passing == 0) return kNone;
    const float side = 0.5f * car.width + kObstacleMargin;
    for (float d = 0.0f; d <= lookAhead; d += 1.0f) {
        const glm::vec2 p = PointAhead(car, 0.5f * car.length + d);
        for (int i = 0; i < boxes; ++i)
            if (near[i]->Contains(p, side)) {
                if (truck) *truck = true;
                return d;
            }
        for (int i = 0; i < passing; ++i)
            if (passers[i]->Contains(p, side)) return d;
        for (int i = 0; i < persons; ++i)
            if (glm::length(*people[i] - p) < side + kPersonRadius) return d;
    }
    return kNone;
}

// ---- round the rig ---------------------------------------------------------------------------

void CarFollower::BackOff(TrafficCar& car, float dt) {
    float room = car.along_ - 0.5f * car.length;  // to the start of its lane or turn
    TrafficCar* behind = nullptr;
    for (const TrafficPool::CarSlot& slot : pool_.CarSlots()) {
        TrafficCar* other = slot.Alive();
        if (!other || other == &car || other->segment_ != car.segment_ || other->along_ >= car.along_) continue;
        const float gap = car.along_ - other->along_ - 0.5f * (car.length + other->length) - 1.0f;
        if (gap < room) {
            room = gap;
            behind = other;
        }
    }
    const float step = kBackOffSpeed * dt;
    car.along_ -= std::clamp(room, 0.0f, step);
    // A queue facing the rig head-on gives way as one: the car behind, short of room,
    // backs off too (next frame, and so on down the queue), so a truck that has to use
    // the other side of the road to get past a trailer is not boxed in by the cars
    // waiting there.
    if (behind && room < step) behind->pushedFor_ = std::max(behind->pushedFor_, kPushedHold);
}

bool CarFollower::MayPass(const TrafficCar& car, bool longHeld) const {
    // A towing rig goes with the traffic (and stands on the shoulder to deliver): the
    // cars behind it wait, until it has stood there long.
    if (sight_.RigTowing() && !longHeld) return false;
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (seg.kind != Segment::Kind::Lane || car.junction_ >= 0) return false;
    const glm::vec2 at = seg.At(car.along_), d = seg.Direction(car.along_);
    // How far ahead the rig reaches along the lane: the whole pass must end before the
    // lane does, so the car is back in its lane at the crossing.
    float rigEnd = 0.0f;
    for (const Box& b : sight_.Rig()) {
        const float along = glm::dot(b.centre - at, d);
        const float reach = std::abs(glm::dot(b.axisZ, d)) * b.half.y + std::abs(glm::dot(b.axisX, d)) * b.half.x;
        if (along + reach > 0.0f && along - reach < kLookAhead) rigEnd = std::max(rigEnd, along + reach);
    }
    const float needed = rigEnd + car.length + 8.0f;
    if (car.along_ + needed > seg.length - traffic::kStopLine) return false;
    // The other side: no part of the rig, nobody on the road, no car.
    const glm::vec2 left = LeftOf(d) * kPassShift;
    const float side = 0.5f * car.width + kObstacleMargin;
    for (float x = 0.0f; x <= needed; x += 1.0f) {
        const glm::vec2 p = at + d * x + left;
        for (const Box& b : sight_.Rig())
            if (b.Contains(p, side)) return false;
        for (const glm::vec2& q : sight_.roadPeople)
            if (glm::length(q - p) < side + kPersonRadius) return false;
    }
    for (const TrafficPool::CarSlot& slot : pool_.CarSlots()) {
        const TrafficCar* other = slot.Alive();
        if (!other || other == &car) continue;
        const glm::vec2 rel = Flat(other->gameObject().Position()) - (at + left);
        const float ahead = glm::dot(rel, d), across = glm::dot(rel, LeftOf(d));
        if (ahead > -car.length && ahead < kOncomingClear && std::abs(across) < 3.5f) return false;
    }
    return true;
}

bool CarFollower::PastTheRig(const TrafficCar& car) const {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    const glm::vec2 at = Flat(car.gameObject().Position()), d = seg.Direction(car.along_);
    for (const Box& b : sight_.Rig()) {
        const float along = glm::dot(b.centre - at, d);
        const float reach = std::abs(glm::dot(b.axisZ, d)) * b.half.y + std::abs(glm::dot(b.axisX, d)) * b.half.x;
        const float across = std::abs(glm::dot(b.centre - at, LeftOf(d)));
        // A part of the rig beside or ahead of the car, near enough to its lane.
        if (along + reach > -(0.5f * car.length + 3.0f) && along - reach < 12.0f && across < kPassShift + 6.0f)
            return false;
    }
    return true;
}

bool CarFollower::MayTurnRound(const TrafficCar& car) const {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (seg.kind != Segment::Kind::Lane || car.junction_ >= 0 || car.shift_ > 0.1f) return false;
    const int back = Net().LaneBetween(seg.toNode, seg.fromNode);
    if (back < 0) return false;
    const Segment& other = Net().segments[size_t(back)];
    const glm::vec2 at = Flat(car.gameObject().Position()), d = seg.Direction(car.along_), left = LeftOf(d);
    // The half circle, the car's four corners and its centre at each step of it.
    const float r = traffic::kLaneOffset;
    for (int k = 0; k <= 8; ++k) {
        const float a = glm::pi<float>() * float(k) / 8.0f;
        const glm::vec2 c = at + d * (r * std::sin(a)) + left * (r * (1.0f - std::cos(a)));
        const glm::vec2 h = d * std::cos(a) + left * std::sin(a), x = road_geometry::RightOf(h);
        const glm::vec2 points[5] = {c, c + h * (0.5f * car.length) + x * (0.5f * car.width),
                                     c + h * (0.5f * car.length) - x * (0.5f * car.width),
                                     c - h * (0.5f * car.length) + x * (0.5f * car.width),
                                     c - h * (0.5f * car.length) - x * (0.5f * car.width)};
        for (const glm::vec2& p : points) {
            for (const Box& b : sight_.Rig())
                if (b.Contains(p, kObstacleMargin)) return false;
            for (const glm::vec2& q : sight_.roadPeople)
                if (glm::length(q - p) < kPersonRadius + kObstacleMargin) return false;
        }
    }
    // Where it comes out on the other lane; nobody there, nobody moving coming at it.
    const float onto = glm::dot(at + left * (2.0f * r) - other.At(0.0f), other.Direction(0.0f));
    for (const TrafficPool::CarSlot& slot : pool_.CarSlots()) {
        const TrafficCar* o = slot.Alive();
        if (!o || o == &car) continue;
        float along = 0.0f;
        if (o->segment_ == back) {
            along = o->along_;
        } else if (const Segment& os = Net().segments[size_t(o->segment_)];
                   os.kind == Segment::Kind::Turn && os.outLane == back) {
            along = o->along_ - os.length;
        } else if (o->turnRound_ >= 0.0f && glm::length(Flat(o->gameObject().Position()) - at) < 2.0f * car.length) {
            return false;  // another turning round beside it
        } else {
            continue;
        }
        const float room = car.length + kMinGap;
        const float towards = o->speed_ > 0.3f ? kTurnRoundClear : room;
        if (along > onto - towards && along < onto + room) return false;
    }
    return true;
}

void CarFollower::TurnRound(TrafficCar& car, float dt) {
    car.turnRound_ = std::min(1.0f, car.turnRound_ + dt / kTurnRoundTime);
    const float r = traffic::kLaneOffset;
    const float a = glm::pi<float>() * car.turnRound_;
    const glm::vec2 d = car.turnDir_, left = LeftOf(d);
    const glm::vec2 p = car.turnFrom_ + d * (r * std::sin(a)) + left * (r * (1.0f - std::cos(a)));
    const glm::vec2 h = d * std::cos(a) + left * std::sin(a);
    car.speed_ = glm::pi<float>() * r / kTurnRoundTime;
    car.shift_ = r * (1.0f - std::cos(a));  // seen by the others as one moving over, as a passing car
    car.stillFor_ = 0.0f;
    car.gameObject().SetPositionAndRotation({p.x, 0.0f, p.y}, traffic::Facing(h));
    if (car.turnRound_ < 1.0f) return;
    // Round: on the other lane, from a standstill, with a way of its own at its end.
    const Segment& seg = Net().segments[size_t(car.segment_)];
    const int back = Net().LaneBetween(seg.toNode, seg.fromNode);
    const Segment& other = Net().segments[size_t(back)];
    car.segment_ = back;
    car.along_ = std::clamp(glm::dot(p - other.At(0.0f), other.Direction(0.0f)), 0.0f, other.length);
    car.turnRound_ = -1.0f;
    car.speed_ = car.shift_ = car.heldFor_ = 0.0f;
    car.yielding_ = car.passing_ = false;
    PickNextTurn(car);
    Place(car);
}

}  // namespace hh
