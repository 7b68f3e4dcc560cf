/*
 * Keeps, for each junction, the slots of the cars let in, whether the rig stands there and when
 * the truck last asked, and judges from these who may go. SetUp comes first, as it sizes that
 * state and sets the clock the truck test reads. MayEnter and MayCross only judge, while Admit,
 * Release and the people counts change the record, so callers have to pair them. Cars and people
 * shut each other out through it: a car looks at the counts, a person at the cars let in.
 */
#include "game/world/junction_arbiter.h"

#include <algorithm>

#include "engine/core/game_clock.h"
#include "engine/core/scene.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_pool.h"
#include "game/world/traffic_signal.h"

namespace hh {

namespace {

using traffic::Segment;

// Stopping from v takes v * v / (2 * 3.5) metres: at 10 m/s that is 14.3 m, so amber holds a car
// 20 m short of its line and lets one at 10 m go on.
constexpr float kAmberBrake = 3.5f;  // m/s2: harder than this to stop at amber, and a car goes on

const traffic::LaneNetwork& Net() { return traffic::TownLanes(); }

}  // namespace

void JunctionArbiter::SetUp(Scene& scene, const GameClock& clock) {
    clock_ = &clock;
    junctions_.resize(Net().junctions.size());
    crossingUse_.assign(Net().crossings.size(), 0);
    for (TrafficSignal* s : scene.FindObjectsOfType<TrafficSignal>())
        if (s->junction >= 0 && size_t(s->junction) < junctions_.size())
            junctions_[size_t(s->junction)].signal = Handle<TrafficSignal>(s);
}

void JunctionArbiter::SeeRig(const std::vector<traffic::Box>& rig) {
    const float reach = traffic::kBoxHalf + traffic::kStopLine;
    for (size_t j = 0; j < junctions_.size(); ++j) {
        const glm::vec2 c = Net().junctions[j].centre;
        bool inside = false;
        for (const traffic::Box& b : rig) {
            // The box's extent along the world axes against the junction's square.
            const float ex = std::abs(b.axisX.x) * b.half.x + std::abs(b.axisZ.x) * b.half.y;
            // The y of these flat vectors is world z. A box with halves 1.25 and 6 turned 45
            // degrees reaches 0.71 * 7.25 = 5.1 m along each axis, so a slanted rig may count as
            // inside a little early.
            const float ez = std::abs(b.axisX.y) * b.half.x + std::abs(b.axisZ.y) * b.half.y;
            if (std::abs(b.centre.x - c.x) <= reach + ex && std::abs(b.centre.y - c.y) <= reach + ez) {
                inside = true;
                break;
            }
        }
        junctions_[j].truckInside = inside;
    }
}

const TrafficSignal* JunctionArbiter::SignalAt(int node) const {
    if (!Has(node)) return nullptr;
    // Lights whose lamps stand still are seen by nobody: the junction has none.
    const TrafficSignal* s = junctions_[size_t(node)].signal.get();
    return s && s->InForce() ? s : nullptr;
}

bool JunctionArbiter::TruckHolds(int node) const {
    const JunctionState& js = junctions_[size_t(node)];
    // Asked in frame 100, the junction is held through frame 101 and free in 102, so the hold does
    // not depend on who updates first within a frame. Zero means never asked.
    return js.truckInside || (js.truckAskedFrame != 0 && clock_->frameCount - js.truckAskedFrame <= 1);
}

// Holds only on the lane leading to the car's own junction; once on the turn itself a car can no
// longer be sent back. The spare metre keeps the stop gentle: at 7 m/s the front must be more than
// 7 + 1 m from the line.
bool JunctionArbiter::CanStillStop(const TrafficCar& car) const {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (seg.kind != Segment::Kind::Lane || car.junction_ < 0 || seg.toNode != car.junction_) return false;
    const float toLine = seg.length - traffic::kStopLine - car.along_ - 0.5f * car.length;
    return toLine > car.speed_ * car.speed_ / (2.0f * kAmberBrake) + 1.0f;
}

// `yieldable` may already hold cars when a later test fails, so use it only when the result is
// true.
bool JunctionArbiter::MayEnter(const TrafficCar& car, int turn, float toLine, std::vector<TrafficCar*>* yieldable) const {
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
    // The conflict table and turnIndex_ count by position in the junction's own list of turns, not
    // by segment number.
    const int pos = int(std::find(j.turns.begin(), j.turns.end(), turn) - j.turns.begin());
    int onSameWay = 0;
    for (int slot : js.cars) {
        const TrafficCar* other = pool_.CarIn(slot);
        if (!other || other == &car) continue;
        if (other->turnIndex_ == pos) {
            ++onSameWay;
        } else if (j.conflict[size_t(pos)][size_t(other->turnIndex_)]) {
            if (!yieldable || !CanStillStop(*other)) return false;
            yieldable->push_back(pool_.CarIn(other->slot_));
        }
    }
    for (int ci : j.crossings) {
        const traffic::Crossing& c = Net().crossings[size_t(ci)];
        if ((c.leg == t.fromNode || c.leg == t.toNode) && crossingUse_[size_t(ci)] > 0) return false;
    }
    // Room beyond the far crossing, so that no car is left standing across the junction.
    const float need = (car.length + traffic::kMinGap) * float(1 + onSameWay) + traffic::kCrossingFar;
    // Cars already let in on the same way will stand in the exit lane first, so each adds a length
    // and a gap to the room needed. What is compared is the rear of each car now in that lane.
    for (const TrafficPool::CarSlot& s : pool_.CarSlots()) {
        const TrafficCar* other = s.Alive();
        if (other && other->segment_ == t.outLane && other->along_ - 0.5f * other->length < need) return false;
    }
    return true;
}

// Makes no checks, so ask MayEnter first. The car must hold no other junction: junction_ is
// overwritten, and Release could then no longer find the earlier entry.
void JunctionArbiter::Admit(TrafficCar& car, int turn) {
    const Segment& t = Net().segments[size_t(turn)];
    const traffic::Junction& j = Net().junctions[size_t(t.junction)];
    car.junction_ = t.junction;
    car.turnIndex_ = int(std::find(j.turns.begin(), j.turns.end(), turn) - j.turns.begin());
    junctions_[size_t(t.junction)].cars.push_back(car.slot_);
}

void JunctionArbiter::Release(TrafficCar& car) {
    if (car.junction_ < 0) return;
    auto& list = junctions_[size_t(car.junction_)].cars;
    list.erase(std::remove(list.begin(), list.end(), car.slot_), list.end());
    car.junction_ = -1;
    car.turnIndex_ = -1;
}

// A way passes two crossings, on the leg it comes from and the leg it leaves by. Both count as
// used from Admit until Release, even before the car reaches them.
bool JunctionArbiter::CrossingInUse(int crossing) const {
    const traffic::Crossing& c = Net().crossings[size_t(crossing)];
    const traffic::Junction& j = Net().junctions[size_t(c.junction)];
    for (int slot : junctions_[size_t(c.junction)].cars) {
        const TrafficCar* car = pool_.CarIn(slot);
        if (!car || car->turnIndex_ < 0) continue;
        const Segment& t = Net().segments[size_t(j.turns[size_t(car->turnIndex_)])];
        if (t.fromNode == c.leg || t.toNode == c.leg) return true;
    }
    return false;
}

bool JunctionArbiter::MayCross(int crossing) const {
    const traffic::Crossing& c = Net().crossings[size_t(crossing)];
    const TrafficSignal* s = SignalAt(c.junction);
    // Enough of the walk light left to be across before the cars beside turn amber.
    if (!s || !s->Walk(c.roadAxis) || s->SecondsLeft() < 4.0) return false;
    return !TruckHolds(c.junction) && !CrossingInUse(crossing);
}

// The request is stamped before the cars are looked at, so even a false answer keeps new cars out
// while the junction empties.
bool JunctionArbiter::RequestJunction(int node, int fromNode) {
    JunctionState& js = junctions_[size_t(node)];
    js.truckAskedFrame = clock_->frameCount;
    // Cars let in that can still stop comfortably before their line wait after all; cars
    // ahead of the truck on its own lane are leaving in front of it.
    for (size_t i = 0; i < js.cars.size();) {
        TrafficCar* c = pool_.CarIn(js.cars[i]);
        if (c && CanStillStop(*c)) {
            Release(*c);  // erases js.cars[i]
            // The next slot has moved into place i, so stepping on would skip it.
            continue;
        }
        ++i;
    }
    for (int slot : js.cars) {
        const TrafficCar* c = pool_.CarIn(slot);
        if (!c || c->turnIndex_ < 0) continue;
        const Segment& t = Net().segments[size_t(Net().junctions[size_t(node)].turns[size_t(c->turnIndex_)])];
        if (t.fromNode != fromNode) return false;
    }
    return true;
}

}  // namespace hh
