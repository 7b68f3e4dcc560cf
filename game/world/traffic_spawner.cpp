#include "game/world/traffic_spawner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include "engine/core/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "game/world/road_geometry.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_pedestrian.h"
#include "game/world/traffic_signal.h"

namespace hh {

namespace {

using traffic::Segment;

constexpr float kNone = std::numeric_limits<float>::max();
// Car following: standstill gap, time gap, comfortable acceleration and braking; hard
// braking is capped so a car never stops in an instant.
constexpr float kMinGap = 2.0f;        // m bumper to bumper when stopped
constexpr float kTimeGap = 1.0f;       // s
constexpr float kAccel = 2.5f;         // m/s2
constexpr float kComfortBrake = 2.5f;  // m/s2
constexpr float kMaxBrake = 8.0f;      // m/s2
constexpr float kAmberBrake = 3.5f;    // m/s2: harder than this to stop at amber, and a car goes on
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
constexpr float kPersonRadius = 0.4f;
constexpr float kKeepRight = 0.6f;        // m people keep right of a pavement's middle
constexpr float kPavementY = city::kKerbHeight;

const traffic::LaneNetwork& Net() { return traffic::TownLanes(); }

glm::vec2 Flat(const glm::vec3& v) { return {v.x, v.z}; }
using road_geometry::RightOf;
glm::vec2 LeftOf(const glm::vec2& d) { return -RightOf(d); }

glm::quat Facing(const glm::vec2& d) { return glm::angleAxis(std::atan2(d.x, d.y), glm::vec3(0.0f, 1.0f, 0.0f)); }

float TurnSpeed(Segment::Turn t, float cruise) {
    switch (t) {
        case Segment::Turn::Right: return kRightTurnSpeed;
        case Segment::Turn::Left: return kLeftTurnSpeed;
        case Segment::Turn::Straight: break;
    }
    return cruise;
}

}  // namespace

// ---- set-up ----------------------------------------------------------------------------

bool TrafficSpawner::Box::Contains(const glm::vec2& p, float margin) const {
    const glm::vec2 d = p - centre;
    return std::abs(glm::dot(d, axisX)) <= half.x + margin && std::abs(glm::dot(d, axisZ)) <= half.y + margin;
}

void TrafficSpawner::Start() {
    if (started_) return;  // traffic placed by hand before the first frame set it up already
    rng_.seed(seed);
    junctions_.resize(Net().junctions.size());
    crossingUse_.assign(Net().crossings.size(), 0);
    FindSignals();
    started_ = true;
}

void TrafficSpawner::FindSignals() {
    for (TrafficSignal* s : gameObject().GetScene()->FindObjectsOfType<TrafficSignal>())
        if (s->junction >= 0 && size_t(s->junction) < junctions_.size())
            junctions_[size_t(s->junction)].signal = Handle<TrafficSignal>(s);
}

void TrafficSpawner::Update() {
    if (!started_) Start();
    const float dt = static_cast<float>(engine().clock.deltaTime);
    if (dt <= 0.0f) return;
    sinceStart_ += dt;
    WatchTruck();
    DriveCars(dt);
    WalkPeople(dt);
    RemoveFarTraffic();
    Spawn();
}

glm::vec2 TrafficSpawner::Centre() const { return Flat(gameObject().Position()); }

// ---- the truck -------------------------------------------------------------------------

void TrafficSpawner::WatchTruck() {
    truckSearchIn_ -= static_cast<float>(engine().clock.deltaTime);
    if (truckSearchIn_ <= 0.0f) {
        // A scene-wide search costs: the truck and the trailers are looked up twice a
        // second, their boxes read every frame.
        truckSearchIn_ = 0.5f;
        truckParts_.clear();
        auto collect = [&](GameObject& root) {
            std::vector<BoxCollider*> boxes;
            root.GetComponentsInChildren<BoxCollider>(boxes);
            for (BoxCollider* b : boxes)
                if (!b->isTrigger) truckParts_.emplace_back(b);
        };
        Scene& scene = *gameObject().GetScene();
        for (GameObject* t : scene.FindAllWithTag("Truck")) collect(*t);
        std::vector<GameObject*> trailers;
        rigTowing_ = false;
        for (GameObject* body : scene.FindAllWithTag("Trailer")) {
            GameObject* root = &body->Root();
            if (root->tag == "Truck") {  // a hitched trailer rides on the truck, collected with it
                rigTowing_ = true;
                continue;
            }
            if (std::find(trailers.begin(), trailers.end(), root) == trailers.end()) trailers.push_back(root);
        }
        for (GameObject* t : trailers) collect(*t);
    }
    truckBoxes_.clear();
    for (const Handle<BoxCollider>& h : truckParts_) {
        BoxCollider* b = h.get();
        if (!b || !b->IsActiveAndEnabled()) continue;
        const glm::mat4 m = b->gameObject().WorldMatrix();
        const glm::vec3 c = glm::vec3(m * glm::vec4(b->center, 1.0f));
        const glm::vec2 ax = Flat(glm::vec3(m[0])), az = Flat(glm::vec3(m[2]));
        const float sx = glm::length(glm::vec3(m[0])), sz = glm::length(glm::vec3(m[2]));
        const float lx = glm::length(ax), lz = glm::length(az);
        if (lx < 1e-4f || lz < 1e-4f) continue;
        Box box;
        box.centre = Flat(c);
        box.axisX = ax / lx;
        box.axisZ = az / lz;
        box.half = {0.5f * b->size.x * sx, 0.5f * b->size.z * sz};
        truckBoxes_.push_back(box);
    }
    const float reach = traffic::kBoxHalf + traffic::kStopLine;
    for (size_t j = 0; j < junctions_.size(); ++j) {
        const glm::vec2 c = Net().junctions[j].centre;
        bool inside = false;
        for (const Box& b : truckBoxes_) {
            // The box's extent along the world axes against the junction's square.
            const float ex = std::abs(b.axisX.x) * b.half.x + std::abs(b.axisZ.x) * b.half.y;
            const float ez = std::abs(b.axisX.y) * b.half.x + std::abs(b.axisZ.y) * b.half.y;
            if (std::abs(b.centre.x - c.x) <= reach + ex && std::abs(b.centre.y - c.y) <= reach + ez) {
                inside = true;
                break;
            }
        }
        junctions_[j].truckInside = inside;
    }
}

TrafficSpawner::Box TrafficSpawner::CarBox(const TrafficCar& car) const {
    const GameObject& go = car.gameObject();
    Box b;
    b.centre = Flat(go.Position());
    const glm::vec2 f = Flat(go.Forward());
    const float l = glm::length(f);
    b.axisZ = l > 1e-4f ? f / l : glm::vec2(0.0f, 1.0f);
    b.axisX = {b.axisZ.y, -b.axisZ.x};
    b.half = {0.5f * car.width, 0.5f * car.length};
    return b;
}

// ---- junctions ---------------------------------------------------------------------------

bool TrafficSpawner::TruckHolds(int node) const {
    const JunctionState& js = junctions_[size_t(node)];
    return js.truckInside || (js.truckAskedFrame != 0 && engine().clock.frameCount - js.truckAskedFrame <= 1);
}

bool TrafficSpawner::CanStillStop(const TrafficCar& car) const {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (seg.kind != Segment::Kind::Lane || car.junction_ < 0 || seg.toNode != car.junction_) return false;
    const float toLine = seg.length - traffic::kStopLine - car.along_ - 0.5f * car.length;
    return toLine > car.speed_ * car.speed_ / (2.0f * kAmberBrake) + 1.0f;
}

bool TrafficSpawner::MayEnter(const TrafficCar& car, int turn, float toLine, std::vector<TrafficCar*>* yieldable) const {
    const Segment& t = Net().segments[size_t(turn)];
    const traffic::Junction& j = Net().junctions[size_t(t.junction)];
    const JunctionState& js = junctions_[size_t(t.junction)];
    if (TruckHolds(t.junction)) return false;
    if (const TrafficSignal* s = SignalAt(t.junction)) {
        const signal_plan::Lamp lamp = s->CarLamp(traffic::RoadAxis(t.fromNode, t.junction));
        if (lamp == signal_plan::Lamp::Red) return false;
        const float v = car.speed_;
        if (lamp == signal_plan::Lamp::Amber && toLine > v * v / (2.0f * kAmberBrake)) return false;
    }
    const int pos = int(std::find(j.turns.begin(), j.turns.end(), turn) - j.turns.begin());
    int onSameWay = 0;
    for (int slot : js.cars) {
        const TrafficCar* other = cars_[size_t(slot)].car.get();
        if (!other || other == &car) continue;
        if (other->turnIndex_ == pos) {
            ++onSameWay;
        } else if (j.conflict[size_t(pos)][size_t(other->turnIndex_)]) {
            if (!yieldable || !CanStillStop(*other)) return false;
            yieldable->push_back(cars_[size_t(other->slot_)].car.get());
        }
    }
    for (int ci : j.crossings) {
        const traffic::Crossing& c = Net().crossings[size_t(ci)];
        if ((c.leg == t.fromNode || c.leg == t.toNode) && crossingUse_[size_t(ci)] > 0) return false;
    }
    // Room beyond the far crossing, so that no car is left standing across the junction.
    const float need = (car.length + kMinGap) * float(1 + onSameWay) + traffic::kCrossingFar;
    for (const CarSlot& s : cars_) {
        const TrafficCar* other = s.alive ? s.car.get() : nullptr;
        if (other && other->segment_ == t.outLane && other->along_ - 0.5f * other->length < need) return false;
    }
    return true;
}

void TrafficSpawner::Admit(TrafficCar& car, int turn) {
    const Segment& t = Net().segments[size_t(turn)];
    const traffic::Junction& j = Net().junctions[size_t(t.junction)];
    car.junction_ = t.junction;
    car.turnIndex_ = int(std::find(j.turns.begin(), j.turns.end(), turn) - j.turns.begin());
    junctions_[size_t(t.junction)].cars.push_back(car.slot_);
}

void TrafficSpawner::Release(TrafficCar& car) {
    if (car.junction_ < 0) return;
    auto& list = junctions_[size_t(car.junction_)].cars;
    list.erase(std::remove(list.begin(), list.end(), car.slot_), list.end());
    car.junction_ = -1;
    car.turnIndex_ = -1;
}

bool TrafficSpawner::CrossingInUse(int crossing) const {
    const traffic::Crossing& c = Net().crossings[size_t(crossing)];
    const traffic::Junction& j = Net().junctions[size_t(c.junction)];
    for (int slot : junctions_[size_t(c.junction)].cars) {
        const TrafficCar* car = cars_[size_t(slot)].car.get();
        if (!car || car->turnIndex_ < 0) continue;
        const Segment& t = Net().segments[size_t(j.turns[size_t(car->turnIndex_)])];
        if (t.fromNode == c.leg || t.toNode == c.leg) return true;
    }
    return false;
}

// ---- cars ----------------------------------------------------------------------------------

void TrafficSpawner::DriveCars(float dt) {
    passingBoxes_.clear();
    for (const CarSlot& slot : cars_)
        if (const TrafficCar* c = slot.alive ? slot.car.get() : nullptr; c && c->shift_ > 0.3f)
            passingBoxes_.push_back(CarBox(*c));
    for (CarSlot& s : cars_)
        if (s.alive)
            if (TrafficCar* c = s.car.get()) DriveCar(*c, dt);
}

void TrafficSpawner::PickNextTurn(TrafficCar& car) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    car.nextTurn_ = -1;
    if (seg.kind != Segment::Kind::Lane || seg.next.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, seg.next.size() - 1);
    car.nextTurn_ = seg.next[pick(rng_)];
}

void TrafficSpawner::ChooseTurn(TrafficCar& car, int turn) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (std::find(seg.next.begin(), seg.next.end(), turn) != seg.next.end() && car.junction_ < 0) car.nextTurn_ = turn;
}

glm::vec2 TrafficSpawner::PointAhead(const TrafficCar& car, float ahead, glm::vec2* dir) const {
    int segIndex = car.segment_;
    float s = car.along_ + ahead;
    int nextTurn = car.nextTurn_;
    for (int hop = 0; hop < 3; ++hop) {
        const Segment& seg = Net().segments[size_t(segIndex)];
        if (s <= seg.length) {
            if (dir) *dir = seg.Direction(s);
            return seg.At(s) + LeftOf(seg.Direction(s)) * car.shift_;
        }
        const int next = seg.kind == Segment::Kind::Lane ? nextTurn : (seg.next.empty() ? -1 : seg.next[0]);
        if (next < 0) {
            const glm::vec2 d = seg.Direction(seg.length);
            if (dir) *dir = d;
            return seg.At(seg.length) + d * (s - seg.length);
        }
        s -= seg.length;
        segIndex = next;
        nextTurn = -1;
    }
    const Segment& seg = Net().segments[size_t(segIndex)];
    if (dir) *dir = seg.Direction(seg.length);
    return seg.At(std::min(s, seg.length));
}

float TrafficSpawner::GapToCarAhead(const TrafficCar& car, float lookAhead, float& leaderSpeed,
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
    for (const CarSlot& s : cars_) {
        const TrafficCar* other = s.alive ? s.car.get() : nullptr;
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

float TrafficSpawner::GapToObstacle(const TrafficCar& car, float lookAhead, bool* truck) const {
    const glm::vec2 at = Flat(car.gameObject().Position());
    const float reach = lookAhead + car.length;
    const Box* near[16];
    int boxes = 0;
    for (const Box& b : truckBoxes_)
        if (boxes < 16 && glm::length(b.centre - at) < reach + glm::length(b.half)) near[boxes++] = &b;
    const glm::vec2* people[16];
    int persons = 0;
    for (const glm::vec2& p : roadPeople_)
        if (persons < 16 && glm::length(p - at) < reach) people[persons++] = &p;
    const Box* passers[8];
    int passing = 0;
    for (const Box& b : passingBoxes_)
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

void TrafficSpawner::DriveCar(TrafficCar& car, float dt) {
    // A touch of the truck in front of the car stops it; it waits until the truck has
    // been clear of its way for a second. Touched at the side or from behind, its way
    // is free and it drives on, out of the rig's way: standing there it would box in a
    // truck that cannot push it.
    const Box me = CarBox(car);
    bool touched = false;
    for (const Box& b : truckBoxes_) {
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
    if (car.turnRound_ >= 0.0f) {
        TurnRound(car, dt);
        return;
    }
    const Segment& seg = Net().segments[size_t(car.segment_)];
    // Held up by the rig for a while: over to the other side of the road and past it,
    // when that side is free; back into the lane once the rig is behind. Held up for
    // long with no way past, it turns round.
    if (!car.passing_) {
        if (car.heldFor_ > kPassWait && car.yielding_ && MayPass(car, car.heldFor_ > kGiveUpWait)) {
            car.passing_ = true;
            car.bumpedFor_ = 0.0f;
        } else if (car.heldFor_ > kGiveUpWait && car.bumpedFor_ <= 0.0f && MayTurnRound(car)) {
            car.turnRound_ = 0.0f;
            car.turnFrom_ = Flat(car.gameObject().Position());
            car.turnDir_ = seg.Direction(car.along_);
            TurnRound(car, dt);
            return;
        }
    } else if (seg.kind != Segment::Kind::Lane || PastTheRig(car) ||
               car.along_ + 0.5f * car.length > seg.length - traffic::kStopLine - 12.0f) {
        car.passing_ = false;
    }
    const float shiftTo = car.passing_ ? kPassShift : 0.0f;
    car.shift_ += std::clamp(shiftTo - car.shift_, -kShiftSpeed * dt, kShiftSpeed * dt);

    if (car.bumpedFor_ > 0.0f || car.pushedFor_ > 0.0f) {
        if (!touched) car.bumpedFor_ -= dt;
        const bool pushed = car.pushedFor_ > 0.0f;
        car.pushedFor_ -= dt;
        car.speed_ = 0.0f;
        car.stillFor_ += dt;
        car.heldFor_ += dt;
        // Pressed by the rig backing into it: it backs off along its lane as far as the
        // car behind leaves room, rather than stand there as a wall.
        if ((touched && car.heldFor_ > kBackOffAfter) || pushed) BackOff(car, dt);
        PlaceCar(car);
        return;
    }

    const float v = car.speed_;
    // The speed to be at now: the cruise or turning speed, and for everything ahead the
    // speed from which comfortable braking stops the car in time.
    float target = car.cruiseSpeed;
    float limit = kNone;  // metres the front may still move this frame
    float nearest = kNone;  // the closest stop point
    auto stopWithin = [&](float d) {
        target = std::min(target, std::sqrt(2.0f * kComfortBrake * std::max(0.0f, d)));
        nearest = std::min(nearest, d);
    };

    float leaderSpeed = 0.0f;
    const TrafficCar* leader = nullptr;
    const float gap = GapToCarAhead(car, kLookAhead, leaderSpeed, &leader);
    // Queued close behind a car the rig holds up, it is held up too.
    bool held = gap < kQueueGap && leader && leader->heldFor_ > 0.0f;
    if (gap < kNone) {
        // Room to stop behind the car ahead were it to brake as hard as this one may.
        stopWithin(gap - kMinGap - kTimeGap * v * 0.5f + leaderSpeed * leaderSpeed / (2.0f * kComfortBrake));
        limit = std::min(limit, gap - 0.5f);
    }

    bool truckAhead = false;
    const float obstacle = GapToObstacle(car, std::min(kLookAhead, 8.0f + 3.0f * v), &truckAhead);
    car.yielding_ = truckAhead && obstacle < kTruckGap + 2.0f + v * v / (2.0f * kComfortBrake);
    held = held || car.yielding_;
    if (car.passing_) target = std::min(target, kPassSpeed);
    // Stopped closer to the rig than the gap it keeps (the rig came at it): it backs off,
    // never standing against the cab.
    bool backOff = truckAhead && obstacle < kTruckGap - 2.0f && v < 0.3f && !car.passing_;
    if (obstacle < kNone) {
        // The rig gets room to back and turn: a car stops well short of it.
        const float gapKept = truckAhead ? kTruckGap : kMinGap;
        stopWithin(obstacle - gapKept);
        limit = std::min(limit, obstacle - 0.3f);
    }

    if (seg.kind == Segment::Kind::Turn) {
        target = std::min(target, TurnSpeed(seg.turn, car.cruiseSpeed));
    } else {
        if (car.nextTurn_ < 0) PickNextTurn(car);
        const float front = car.along_ + 0.5f * car.length;
        const float toLine = seg.length - traffic::kStopLine - front;
        if (car.nextTurn_ >= 0) {
            const Segment& t = Net().segments[size_t(car.nextTurn_)];
            float turnSpeed = TurnSpeed(t.turn, car.cruiseSpeed);
            if (!SignalAt(t.junction)) turnSpeed = std::min(turnSpeed, kNoSignalSpeed);
            const float toBox = std::max(0.0f, seg.length - front);
            target = std::min(target, std::sqrt(turnSpeed * turnSpeed + 2.0f * kComfortBrake * toBox));
            if (car.junction_ < 0 && toLine < 1.0f && v < 0.5f && TruckHolds(t.junction)) held = true;
            if (car.junction_ < 0 && toLine <= v * v / (2.0f * kComfortBrake) + 3.0f) {
                // A car waiting at the line goes before cars let in that are still coming
                // and can stop: otherwise a stream of oncoming cars would hold a left turn
                // (and the queue behind it) for the whole green.
                std::vector<TrafficCar*> yieldable;
                const bool waiting = toLine < 1.0f && v < 0.5f;
                if (MayEnter(car, car.nextTurn_, toLine, waiting ? &yieldable : nullptr)) {
                    for (TrafficCar* other : yieldable) Release(*other);
                    Admit(car, car.nextTurn_);
                }
            }
            if (car.junction_ < 0) {
                stopWithin(toLine);
                limit = std::min(limit, std::max(0.0f, toLine));
            }
        }
    }

    const float accel = std::clamp(2.0f * (target - v), -kMaxBrake, kAccel);
    float vNew = std::max(0.0f, v + accel * dt);
    if (nearest < 0.3f && vNew < 0.6f && accel <= 0.0f) vNew = 0.0f;  // at the stop point: stand, do not creep
    float step = vNew * dt;
    if (step > std::max(0.0f, limit)) {
        step = std::max(0.0f, limit);
        vNew = std::min(vNew, step / dt);
    }
    car.speed_ = vNew;
    car.stillFor_ = vNew < 0.05f ? car.stillFor_ + dt : 0.0f;
    // The wait counts on while it only creeps up (in a queue whose head has turned away);
    // driving on freely ends it.
    if (held && vNew < 0.3f) car.heldFor_ += dt;
    else if (vNew > kFreeAgain) car.heldFor_ = 0.0f;
    if (backOff && step <= 0.0f) BackOff(car, dt);
    car.along_ += step;

    // Onto the next segment.
    for (int hop = 0; hop < 2; ++hop) {
        const Segment& here = Net().segments[size_t(car.segment_)];
        if (car.along_ <= here.length) break;
        int next = -1;
        if (here.kind == Segment::Kind::Lane) {
            if (car.junction_ < 0 && car.nextTurn_ >= 0) Admit(car, car.nextTurn_);  // past the line: go on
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
        Release(car);
    PlaceCar(car);
}

void TrafficSpawner::PlaceCar(TrafficCar& car) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    const glm::vec2 d = seg.Direction(car.along_);
    const glm::vec2 p = seg.At(car.along_) + LeftOf(d) * car.shift_;
    car.gameObject().SetPositionAndRotation({p.x, 0.0f, p.y}, Facing(d));
}

void TrafficSpawner::BackOff(TrafficCar& car, float dt) {
    float room = car.along_ - 0.5f * car.length;  // to the start of its lane or turn
    TrafficCar* behind = nullptr;
    for (const CarSlot& slot : cars_) {
        TrafficCar* other = slot.alive ? slot.car.get() : nullptr;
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

bool TrafficSpawner::MayPass(const TrafficCar& car, bool longHeld) const {
    // A towing rig goes with the traffic (and stands on the shoulder to deliver): the
    // cars behind it wait, until it has stood there long.
    if (rigTowing_ && !longHeld) return false;
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (seg.kind != Segment::Kind::Lane || car.junction_ >= 0) return false;
    const glm::vec2 at = seg.At(car.along_), d = seg.Direction(car.along_);
    // How far ahead the rig reaches along the lane: the whole pass must end before the
    // lane does, so the car is back in its lane at the crossing.
    float rigEnd = 0.0f;
    for (const Box& b : truckBoxes_) {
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
        for (const Box& b : truckBoxes_)
            if (b.Contains(p, side)) return false;
        for (const glm::vec2& q : roadPeople_)
            if (glm::length(q - p) < side + kPersonRadius) return false;
    }
    for (const CarSlot& slot : cars_) {
        const TrafficCar* other = slot.alive ? slot.car.get() : nullptr;
        if (!other || other == &car) continue;
        const glm::vec2 rel = Flat(other->gameObject().Position()) - (at + left);
        const float ahead = glm::dot(rel, d), across = glm::dot(rel, LeftOf(d));
        if (ahead > -car.length && ahead < kOncomingClear && std::abs(across) < 3.5f) return false;
    }
    return true;
}

bool TrafficSpawner::PastTheRig(const TrafficCar& car) const {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    const glm::vec2 at = Flat(car.gameObject().Position()), d = seg.Direction(car.along_);
    for (const Box& b : truckBoxes_) {
        const float along = glm::dot(b.centre - at, d);
        const float reach = std::abs(glm::dot(b.axisZ, d)) * b.half.y + std::abs(glm::dot(b.axisX, d)) * b.half.x;
        const float across = std::abs(glm::dot(b.centre - at, LeftOf(d)));
        // A part of the rig beside or ahead of the car, near enough to its lane.
        if (along + reach > -(0.5f * car.length + 3.0f) && along - reach < 12.0f && across < kPassShift + 6.0f)
            return false;
    }
    return true;
}

bool TrafficSpawner::MayTurnRound(const TrafficCar& car) const {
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
        const glm::vec2 h = d * std::cos(a) + left * std::sin(a), x = RightOf(h);
        const glm::vec2 points[5] = {c, c + h * (0.5f * car.length) + x * (0.5f * car.width),
                                     c + h * (0.5f * car.length) - x * (0.5f * car.width),
                                     c - h * (0.5f * car.length) + x * (0.5f * car.width),
                                     c - h * (0.5f * car.length) - x * (0.5f * car.width)};
        for (const glm::vec2& p : points) {
            for (const Box& b : truckBoxes_)
                if (b.Contains(p, kObstacleMargin)) return false;
            for (const glm::vec2& q : roadPeople_)
                if (glm::length(q - p) < kPersonRadius + kObstacleMargin) return false;
        }
    }
    // Where it comes out on the other lane; nobody there, nobody moving coming at it.
    const float onto = glm::dot(at + left * (2.0f * r) - other.At(0.0f), other.Direction(0.0f));
    for (const CarSlot& slot : cars_) {
        const TrafficCar* o = slot.alive ? slot.car.get() : nullptr;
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

void TrafficSpawner::TurnRound(TrafficCar& car, float dt) {
    car.turnRound_ = std::min(1.0f, car.turnRound_ + dt / kTurnRoundTime);
    const float r = traffic::kLaneOffset;
    const float a = glm::pi<float>() * car.turnRound_;
    const glm::vec2 d = car.turnDir_, left = LeftOf(d);
    const glm::vec2 p = car.turnFrom_ + d * (r * std::sin(a)) + left * (r * (1.0f - std::cos(a)));
    const glm::vec2 h = d * std::cos(a) + left * std::sin(a);
    car.speed_ = glm::pi<float>() * r / kTurnRoundTime;
    car.shift_ = r * (1.0f - std::cos(a));  // seen by the others as one moving over, as a passing car
    car.stillFor_ = 0.0f;
    car.gameObject().SetPositionAndRotation({p.x, 0.0f, p.y}, Facing(h));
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
    PlaceCar(car);
}

// ---- people ----------------------------------------------------------------------------------

void TrafficSpawner::WalkPeople(float dt) {
    for (PersonSlot& s : people_)
        if (s.alive) WalkPerson(s, dt);
    roadPeople_.clear();
    for (const PersonSlot& s : people_)
        if (const TrafficPedestrian* p = s.alive ? s.person.get() : nullptr)
            if (p->state_ == TrafficPedestrian::State::Crossing) roadPeople_.push_back(Flat(p->placed_));
}

bool TrafficSpawner::MayCross(int crossing) const {
    const traffic::Crossing& c = Net().crossings[size_t(crossing)];
    const TrafficSignal* s = SignalAt(c.junction);
    // Enough of the walk light left to be across before the cars beside turn amber.
    if (!s || !s->Walk(c.roadAxis) || s->SecondsLeft() < 4.0) return false;
    return !TruckHolds(c.junction) && !CrossingInUse(crossing);
}

void TrafficSpawner::StartStretch(TrafficPedestrian& p, const glm::vec2& from, const glm::vec2& to) {
    p.from_ = from;
    p.to_ = to;
    p.walked_ = 0.0f;
}

void TrafficSpawner::ArriveAtEnd(TrafficPedestrian& p) {
    const traffic::Walkway& w = Net().walkways[size_t(p.walkway_)];
    const int e = p.toEnd_;
    const bool canCross =
        w.crossing[e] >= 0 && w.across[e] >= 0 &&
        SignalAt(Net().crossings[size_t(w.crossing[e])].junction) != nullptr;
    const bool canTurn = w.corner[e] >= 0;
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
    if (canCross && r < 0.5f) {
        const traffic::Crossing& c = Net().crossings[size_t(w.crossing[e])];
        p.state_ = TrafficPedestrian::State::Waiting;
        p.crossing_ = w.crossing[e];
        p.crossFrom_ = glm::length(c.ends[0] - w.ends[e]) < glm::length(c.ends[1] - w.ends[e]) ? 0 : 1;
        p.waited_ = 0.0f;
        StartStretch(p, w.ends[e], w.ends[e]);
    } else if (canTurn && (r < 0.85f || !canCross)) {
        // Round the corner and along the next pavement; the straight line from here to
        // its far end keeps to the pavement.
        const int next = w.corner[e];
        p.walkway_ = next;
        p.toEnd_ = 1 - w.cornerEnd[e];
        StartStretch(p, w.ends[e], Net().walkways[size_t(next)].ends[p.toEnd_]);
    } else {
        p.toEnd_ = 1 - e;
        StartStretch(p, w.ends[e], w.ends[p.toEnd_]);
    }
}

void TrafficSpawner::WalkPerson(PersonSlot& slot, float dt) {
    TrafficPedestrian* person = slot.person.get();
    if (!person) {
        slot.alive = false;
        return;
    }
    TrafficPedestrian& p = *person;
    GameObject& go = p.gameObject();
    // The truck's collision rules put a pedestrian it hits out of play.
    if (glm::length(go.Position() - p.placed_) > 1.0f) {
        TakeAwayPerson(slot);
        return;
    }
    using State = TrafficPedestrian::State;
    if (p.state_ == State::Waiting) {
        p.waited_ += dt;
        if (MayCross(p.crossing_)) {
            const traffic::Crossing& c = Net().crossings[size_t(p.crossing_)];
            p.state_ = State::Crossing;
            ++crossingUse_[size_t(p.crossing_)];
            StartStretch(p, c.ends[p.crossFrom_], c.ends[1 - p.crossFrom_]);
        } else if (p.waited_ > 70.0f) {  // given up: back the way it came
            p.state_ = State::Walking;
            p.crossing_ = -1;
            const traffic::Walkway& w = Net().walkways[size_t(p.walkway_)];
            const int e = p.toEnd_;
            p.toEnd_ = 1 - e;
            StartStretch(p, w.ends[e], w.ends[p.toEnd_]);
        }
    }
    const glm::vec2 span = p.to_ - p.from_;
    const float length = glm::length(span);
    if (p.state_ != State::Waiting) {
        p.walked_ += (p.state_ == State::Crossing ? p.crossSpeed : p.walkSpeed) * dt;
        if (p.walked_ >= length) {
            if (p.state_ == State::Crossing) {
                const traffic::Crossing& c = Net().crossings[size_t(p.crossing_)];
                --crossingUse_[size_t(p.crossing_)];
                const traffic::Walkway& w = Net().walkways[size_t(p.walkway_)];
                const int across = w.across[p.toEnd_];
                const traffic::Walkway& aw = Net().walkways[size_t(across)];
                const int end = aw.nodes[0] == c.junction ? 0 : 1;
                p.state_ = State::Walking;
                p.crossing_ = -1;
                p.walkway_ = across;
                p.toEnd_ = 1 - end;
                StartStretch(p, aw.ends[end], aw.ends[p.toEnd_]);
            } else {
                ArriveAtEnd(p);
            }
        }
    }
    const glm::vec2 d = length > 1e-4f ? span / length : Flat(go.Forward());
    const float t = length > 1e-4f ? std::clamp(p.walked_ / length, 0.0f, 1.0f) : 0.0f;
    glm::vec2 at = p.from_ + span * t;
    float y = kPavementY;
    if (p.state_ == State::Crossing) {
        // Off the kerb onto the road and back up at the far side.
        const float kerb = traffic::kWalkOffset - traffic::kBoxHalf;
        if (p.walked_ > kerb && p.walked_ < length - kerb) y = 0.0f;
    } else if (p.state_ == State::Walking) {
        at += RightOf(d) * kKeepRight;
    }
    const glm::vec2 face = p.state_ == State::Waiting && p.crossing_ >= 0
                               ? glm::normalize(Net().crossings[size_t(p.crossing_)].ends[1 - p.crossFrom_] -
                                                Net().crossings[size_t(p.crossing_)].ends[p.crossFrom_])
                               : d;
    p.placed_ = {at.x, y, at.y};
    go.SetPositionAndRotation(p.placed_, Facing(face));
    if (Animator* a = slot.anim.get()) a->SetBool("Walk", p.state_ != State::Waiting);
}

// ---- spawning ------------------------------------------------------------------------------------

void TrafficSpawner::Spawn() {
    const bool nearAllowed = sinceStart_ < 1.5f;
    for (int k = 0; k < spawnsPerFrame; ++k) {
        if (CarsAlive() < carCount) TrySpawnCar(nearAllowed);
        if (PedestriansAlive() < pedestrianCount) TrySpawnPerson(nearAllowed);
    }
}

void TrafficSpawner::RemoveFarTraffic() {
    const glm::vec2 c = Centre();
    const float far = radius + removeMargin;
    for (CarSlot& s : cars_) {
        TrafficCar* car = s.alive ? s.car.get() : nullptr;
        if (!s.alive) continue;
        if (!car) {
            s.alive = false;
            continue;
        }
        const float d = glm::length(Flat(car->gameObject().Position()) - c);
        // A car held up for minutes out of the player's sight makes way for a fresh one.
        if (d > far || (car->stillFor_ > 90.0f && d > 60.0f)) TakeAwayCar(s);
    }
    for (PersonSlot& s : people_) {
        TrafficPedestrian* p = s.alive ? s.person.get() : nullptr;
        if (!s.alive) continue;
        if (!p) {
            s.alive = false;
            continue;
        }
        if (glm::length(Flat(p->gameObject().Position()) - c) > far) TakeAwayPerson(s);
    }
}

void TrafficSpawner::TakeAwayCar(CarSlot& slot) {
    slot.alive = false;
    if (TrafficCar* car = slot.car.get()) {
        Release(*car);
        car->gameObject().SetActive(false);
    }
}

void TrafficSpawner::TakeAwayPerson(PersonSlot& slot) {
    slot.alive = false;
    if (TrafficPedestrian* p = slot.person.get()) {
        if (p->state_ == TrafficPedestrian::State::Crossing && p->crossing_ >= 0) --crossingUse_[size_t(p->crossing_)];
        p->state_ = TrafficPedestrian::State::Walking;
        p->crossing_ = -1;
        p->gameObject().SetActive(false);
    }
}

bool TrafficSpawner::TrySpawnCar(bool nearAllowed) {
    if (carTemplates.empty()) return false;
    const auto& lanes = Net().lanes;
    const glm::vec2 centre = Centre();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int lane = lanes[std::uniform_int_distribution<size_t>(0, lanes.size() - 1)(rng_)];
        const Segment& seg = Net().segments[size_t(lane)];
        const float along = std::uniform_real_distribution<float>(8.0f, seg.length - 18.0f)(rng_);
        const glm::vec2 p = seg.At(along);
        const float d = glm::length(p - centre);
        if (d > radius || d < (nearAllowed ? 30.0f : spawnGap)) continue;
        bool clear = true;
        for (const CarSlot& s : cars_)
            if (const TrafficCar* c = s.alive ? s.car.get() : nullptr)
                if (glm::length(Flat(c->gameObject().Position()) - p) < 14.0f) clear = false;
        for (const Box& b : truckBoxes_)
            if (b.Contains(p, 10.0f)) clear = false;
        if (!clear) continue;
        const int kind = int(std::uniform_int_distribution<size_t>(0, carTemplates.size() - 1)(rng_));
        if (TrafficCar* c = SpawnCar(lane, along, kind)) {
            c->speed_ = 0.6f * c->cruiseSpeed;
            return true;
        }
        return false;
    }
    return false;
}

bool TrafficSpawner::TrySpawnPerson(bool nearAllowed) {
    if (pedestrianTemplates.empty()) return false;
    const auto& walks = Net().walkways;
    const glm::vec2 centre = Centre();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int w = int(std::uniform_int_distribution<size_t>(0, walks.size() - 1)(rng_));
        const float length = glm::length(walks[size_t(w)].ends[1] - walks[size_t(w)].ends[0]);
        const float along = std::uniform_real_distribution<float>(3.0f, length - 3.0f)(rng_);
        const glm::vec2 p = glm::mix(walks[size_t(w)].ends[0], walks[size_t(w)].ends[1], along / length);
        const float d = glm::length(p - centre);
        if (d > radius || d < (nearAllowed ? 20.0f : spawnGap)) continue;
        const int kind = int(std::uniform_int_distribution<size_t>(0, pedestrianTemplates.size() - 1)(rng_));
        const int towards = int(std::uniform_int_distribution<int>(0, 1)(rng_));
        return SpawnPedestrian(w, along, towards, kind) != nullptr;
    }
    return false;
}

TrafficCar* TrafficSpawner::SpawnCar(int lane, float along, int kind) {
    if (carTemplates.empty() || lane < 0 || size_t(lane) >= Net().segments.size()) return nullptr;
    if (!started_) Start();
    kind = std::clamp(kind, 0, int(carTemplates.size()) - 1);
    CarSlot* slot = nullptr;
    for (CarSlot& s : cars_)
        if (!s.alive && s.kind == kind && s.car) {
            slot = &s;
            break;
        }
    if (!slot) {
        GameObject* go = engine().Instantiate(carTemplates[size_t(kind)], glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (!go) return nullptr;
        TrafficCar* car = go->GetComponent<TrafficCar>();
        if (!car) car = &go->AddComponent<TrafficCar>();
        cars_.push_back({Handle<TrafficCar>(car), kind, false});
        slot = &cars_.back();
        car->slot_ = int(cars_.size()) - 1;
    }
    TrafficCar& car = *slot->car;
    car.segment_ = lane;
    car.along_ = std::clamp(along, 0.0f, Net().segments[size_t(lane)].length);
    car.speed_ = 0.0f;
    car.junction_ = car.turnIndex_ = -1;
    car.bumpedFor_ = car.pushedFor_ = car.stillFor_ = car.heldFor_ = car.shift_ = 0.0f;
    car.turnRound_ = -1.0f;
    car.passing_ = false;
    PickNextTurn(car);
    PlaceCar(car);
    car.gameObject().SetActive(true);
    slot->alive = true;
    return &car;
}

TrafficPedestrian* TrafficSpawner::SpawnPedestrian(int walkway, float along, int towardsEnd, int kind) {
    if (pedestrianTemplates.empty() || walkway < 0 || size_t(walkway) >= Net().walkways.size()) return nullptr;
    if (!started_) Start();
    kind = std::clamp(kind, 0, int(pedestrianTemplates.size()) - 1);
    PersonSlot* slot = nullptr;
    for (PersonSlot& s : people_)
        if (!s.alive && s.kind == kind && s.person) {
            slot = &s;
            break;
        }
    if (!slot) {
        GameObject* go =
            engine().Instantiate(pedestrianTemplates[size_t(kind)], glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        if (!go) return nullptr;
        TrafficPedestrian* p = go->GetComponent<TrafficPedestrian>();
        if (!p) p = &go->AddComponent<TrafficPedestrian>();
        people_.push_back({Handle<TrafficPedestrian>(p), Handle<Animator>(go->GetComponent<Animator>()), kind, false});
        slot = &people_.back();
        p->slot_ = int(people_.size()) - 1;
    }
    TrafficPedestrian& p = *slot->person;
    const traffic::Walkway& w = Net().walkways[size_t(walkway)];
    const float length = glm::length(w.ends[1] - w.ends[0]);
    p.state_ = TrafficPedestrian::State::Walking;
    p.walkway_ = walkway;
    p.crossing_ = -1;
    p.toEnd_ = towardsEnd ? 1 : 0;
    StartStretch(p, w.ends[1 - p.toEnd_], w.ends[p.toEnd_]);
    p.walked_ = std::clamp(p.toEnd_ ? along : length - along, 0.0f, length);
    const glm::vec2 at = glm::mix(p.from_, p.to_, p.walked_ / length);
    p.placed_ = {at.x, kPavementY, at.y};
    p.gameObject().SetPosition(p.placed_);
    p.gameObject().SetActive(true);
    slot->alive = true;
    return &p;
}

TrafficPedestrian* TrafficSpawner::SpawnCrossing(int crossing, float along, int fromEnd, int kind) {
    if (crossing < 0 || size_t(crossing) >= Net().crossings.size()) return nullptr;
    const traffic::Crossing& c = Net().crossings[size_t(crossing)];
    // The walkway that ends where the crossing starts.
    const glm::vec2 start = c.ends[fromEnd ? 1 : 0];
    const auto& walks = Net().walkways;
    for (size_t w = 0; w < walks.size(); ++w)
        for (int e = 0; e < 2; ++e) {
            if (walks[w].crossing[e] != crossing || glm::length(walks[w].ends[e] - start) > 0.1f) continue;
            TrafficPedestrian* p = SpawnPedestrian(int(w), e == 1 ? 0.0f : 1e6f, e, kind);
            if (!p) return nullptr;
            p->state_ = TrafficPedestrian::State::Crossing;
            p->crossing_ = crossing;
            p->crossFrom_ = fromEnd ? 1 : 0;
            StartStretch(*p, c.ends[p->crossFrom_], c.ends[1 - p->crossFrom_]);
            p->walked_ = along;
            ++crossingUse_[size_t(crossing)];
            const glm::vec2 at = glm::mix(p->from_, p->to_, along / glm::length(p->to_ - p->from_));
            p->placed_ = {at.x, 0.0f, at.y};
            p->gameObject().SetPosition(p->placed_);
            return p;
        }
    return nullptr;
}

// ---- queries ---------------------------------------------------------------------------------------

int TrafficSpawner::CarsAlive() const {
    int n = 0;
    for (const CarSlot& s : cars_) n += s.alive ? 1 : 0;
    return n;
}

int TrafficSpawner::PedestriansAlive() const {
    int n = 0;
    for (const PersonSlot& s : people_) n += s.alive ? 1 : 0;
    return n;
}

std::vector<TrafficCar*> TrafficSpawner::Cars() const {
    std::vector<TrafficCar*> out;
    for (const CarSlot& s : cars_)
        if (TrafficCar* c = s.alive ? s.car.get() : nullptr) out.push_back(c);
    return out;
}

std::vector<TrafficPedestrian*> TrafficSpawner::Pedestrians() const {
    std::vector<TrafficPedestrian*> out;
    for (const PersonSlot& s : people_)
        if (TrafficPedestrian* p = s.alive ? s.person.get() : nullptr) out.push_back(p);
    return out;
}

const TrafficSignal* TrafficSpawner::SignalAt(int node) const {
    if (node < 0 || size_t(node) >= junctions_.size()) return nullptr;
    // Lights whose lamps stand still are seen by nobody: the junction has none.
    const TrafficSignal* s = junctions_[size_t(node)].signal.get();
    return s && s->InForce() ? s : nullptr;
}

bool TrafficSpawner::Blocked(const glm::vec2& p, float clearance, const glm::vec2& front, const glm::vec2& forward,
                             float* speed) const {
    if (speed) *speed = 0.0f;
    for (const CarSlot& s : cars_) {
        const TrafficCar* c = s.alive ? s.car.get() : nullptr;
        if (!c) continue;
        const glm::vec2 at = Flat(c->gameObject().Position());
        if (glm::length(at - p) > clearance + 0.5f * c->length + 0.5f * c->width) continue;
        if (c->YieldingToTruck() && glm::dot(at - front, forward) < 1.0f) continue;
        const Box box = CarBox(*c);
        if (box.Contains(p, clearance)) {
            if (speed) *speed = std::max(0.0f, c->speed_ * glm::dot(box.axisZ, forward));
            return true;
        }
    }
    for (const glm::vec2& q : roadPeople_)
        if (glm::length(q - p) < clearance + kPersonRadius) return true;
    return false;
}

bool TrafficSpawner::RequestJunction(int node, int fromNode) {
    if (node < 0 || size_t(node) >= junctions_.size()) return true;
    if (!started_) Start();
    JunctionState& js = junctions_[size_t(node)];
    js.truckAskedFrame = engine().clock.frameCount;
    // Cars let in that can still stop comfortably before their line wait after all; cars
    // ahead of the truck on its own lane are leaving in front of it.
    for (size_t i = 0; i < js.cars.size();) {
        TrafficCar* c = cars_[size_t(js.cars[i])].car.get();
        if (c && CanStillStop(*c)) {
            Release(*c);  // erases js.cars[i]
            continue;
        }
        ++i;
    }
    for (int slot : js.cars) {
        const TrafficCar* c = cars_[size_t(slot)].car.get();
        if (!c || c->turnIndex_ < 0) continue;
        const Segment& t = Net().segments[size_t(Net().junctions[size_t(node)].turns[size_t(c->turnIndex_)])];
        if (t.fromNode != fromNode) return false;
    }
    return true;
}

}  // namespace hh
