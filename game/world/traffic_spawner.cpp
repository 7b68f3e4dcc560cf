/*
 * Keeps the town topped up with cars and people around the spawner and answers questions about
 * them. Taking away comes before spawning, so a slot freed in a frame can be refilled in that same
 * frame. Random spawning and placement by hand share SpawnCar and SpawnPedestrian, which run Start
 * first if needed. Both reset the object and place it before its slot is marked alive, because the
 * scans over the pool skip slots that are not.
 */
#include "game/world/traffic_spawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/world/traffic_car.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_pedestrian.h"

namespace hh {

namespace {

using traffic::Flat;
using traffic::Segment;

const traffic::LaneNetwork& Net() { return traffic::TownLanes(); }

}  // namespace

// ---- set-up and the frame ----------------------------------------------------------------

void TrafficSpawner::Start() {
    // A second run would seed the random stream again and set the junctions up twice. The seed is
    // read here, so changing it later has no effect.
    if (started_) return;  // traffic placed by hand before the first frame set it up already
    rng_.seed(seed);
    junctions_.SetUp(*gameObject().GetScene(), engine().clock);
    started_ = true;
}

void TrafficSpawner::Update() {
    if (!started_) Start();
    const float dt = static_cast<float>(engine().clock.deltaTime);
    // While game time stands still nothing moves, and nothing is taken away or spawned either.
    if (dt <= 0.0f) return;
    sinceStart_ += dt;
    // The junctions are handed the boxes read here, so this call has to come before SeeRig.
    sight_.LookAtRig(*gameObject().GetScene(), dt);
    junctions_.SeeRig(sight_.Rig());
    follower_.DriveAll(dt);
    walker_.WalkAll(dt);
    RemoveFarTraffic();
    Spawn();
}

glm::vec2 TrafficSpawner::Centre() const { return Flat(gameObject().Position()); }

// ---- spawning ------------------------------------------------------------------------------

void TrafficSpawner::Spawn() {
    // For the first 1.5 s of game time the town may fill close by: cars from 30 m and people from
    // 20 m, instead of from spawnGap.
    const bool nearAllowed = sinceStart_ < 1.5f;
    // The counts are read again on each pass, so the targets are not overshot. With 3 tries a
    // frame, 44 people need at least 15 frames.
    for (int k = 0; k < spawnsPerFrame; ++k) {
        if (CarsAlive() < carCount) TrySpawnCar(nearAllowed);
        if (PedestriansAlive() < pedestrianCount) TrySpawnPerson(nearAllowed);
    }
}

void TrafficSpawner::RemoveFarTraffic() {
    const glm::vec2 c = Centre();
    // With the defaults, traffic spawns within 170 m and goes beyond 200 m, so a car that appears
    // at the edge is not taken away as soon as it drives outward.
    const float far = radius + removeMargin;
    for (TrafficPool::CarSlot& s : pool_.CarSlots()) {
        TrafficCar* car = s.Alive();
        // Alive() is null both for an unused slot and for one whose object is gone. The flag tells
        // them apart, and is cleared in the second case.
        if (!s.alive) continue;
        if (!car) {
            s.alive = false;
            continue;
        }
        const float d = glm::length(Flat(car->gameObject().Position()) - c);
        // A car held up for minutes out of the player's sight makes way for a fresh one.
        if (d > far || (car->stillFor_ > 90.0f && d > 60.0f)) TakeAwayCar(s);
    }
    for (TrafficPool::PersonSlot& s : pool_.PersonSlots()) {
        TrafficPedestrian* p = s.Alive();
        if (!s.alive) continue;
        if (!p) {
            s.alive = false;
            continue;
        }
        if (glm::length(Flat(p->gameObject().Position()) - c) > far) walker_.TakeAway(s);
    }
}

void TrafficSpawner::TakeAwayCar(TrafficPool::CarSlot& slot) {
    slot.alive = false;
    // The handle is read directly, since Alive() gives null once the flag is cleared. The
    // junctions release the car before it is hidden.
    if (TrafficCar* car = slot.car.get()) {
        junctions_.Release(*car);
        car->gameObject().SetActive(false);
    }
}

// Tries up to eight random spots and takes the first that lies in the allowed ring and is clear of
// cars and the rig. False means no car this time; Spawn simply tries again on a later pass.
bool TrafficSpawner::TrySpawnCar(bool nearAllowed) {
    if (carTemplates.empty()) return false;
    const auto& lanes = Net().lanes;
    const glm::vec2 centre = Centre();
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int lane = lanes[std::uniform_int_distribution<size_t>(0, lanes.size() - 1)(rng_)];
        const Segment& seg = Net().segments[size_t(lane)];
        // Keeps 8 m from the lane's start and 18 m from its end: 8 to 82 on a 100 m lane. The
        // range is valid only for lanes of at least 26 m.
        const float along = std::uniform_real_distribution<float>(8.0f, seg.length - 18.0f)(rng_);
        const glm::vec2 p = seg.At(along);
        const float d = glm::length(p - centre);
        if (d > radius || d < (nearAllowed ? 30.0f : spawnGap)) continue;
        bool clear = true;
        for (const TrafficPool::CarSlot& s : pool_.CarSlots())
            if (const TrafficCar* c = s.Alive())
                if (glm::length(Flat(c->gameObject().Position()) - p) < 14.0f) clear = false;
        for (const traffic::Box& b : sight_.Rig())
            if (b.Contains(p, 10.0f)) clear = false;
        if (!clear) continue;
        const int kind = int(std::uniform_int_distribution<size_t>(0, carTemplates.size() - 1)(rng_));
        if (TrafficCar* c = SpawnCar(lane, along, kind)) {
            // SpawnCar leaves the car at rest, so the speed is set afterwards; a randomly spawned
            // car appears already rolling.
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
        // The range needs a walkway at least 6 m long.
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

// ---- placing traffic by hand ---------------------------------------------------------------

TrafficCar* TrafficSpawner::SpawnCar(int lane, float along, int kind) {
    // An unknown lane gives null, but an unknown kind is clamped: with four templates, kind 9
    // becomes 3.
    if (carTemplates.empty() || lane < 0 || size_t(lane) >= Net().segments.size()) return nullptr;
    if (!started_) Start();
    kind = std::clamp(kind, 0, int(carTemplates.size()) - 1);
    TrafficPool::CarSlot* slot = pool_.CarFor(engine(), carTemplates[size_t(kind)], kind);
    if (!slot) return nullptr;
    TrafficCar& car = *slot->car;
    // The slot may hold a car used before, so its driving state is reset here, or it would carry
    // on with an old turn, hold-up or passing move.
    car.segment_ = lane;
    car.along_ = std::clamp(along, 0.0f, Net().segments[size_t(lane)].length);
    car.speed_ = 0.0f;
    car.junction_ = car.turnIndex_ = -1;
    car.bumpedFor_ = car.pushedFor_ = car.stillFor_ = car.heldFor_ = car.shift_ = 0.0f;
    car.turnRound_ = -1.0f;
    car.passing_ = false;
    follower_.PickNextTurn(car);
    follower_.Place(car);
    // Shown only once placed, so a reused car is not seen where it was taken away.
    car.gameObject().SetActive(true);
    slot->alive = true;
    return &car;
}

TrafficPedestrian* TrafficSpawner::SpawnPedestrian(int walkway, float along, int towardsEnd, int kind) {
    if (pedestrianTemplates.empty() || walkway < 0 || size_t(walkway) >= Net().walkways.size()) return nullptr;
    if (!started_) Start();
    kind = std::clamp(kind, 0, int(pedestrianTemplates.size()) - 1);
    TrafficPool::PersonSlot* slot = pool_.PersonFor(engine(), pedestrianTemplates[size_t(kind)], kind);
    if (!slot) return nullptr;
    TrafficPedestrian& p = *slot->person;
    const traffic::Walkway& w = Net().walkways[size_t(walkway)];
    const float length = glm::length(w.ends[1] - w.ends[0]);
    p.state_ = TrafficPedestrian::State::Walking;
    p.walkway_ = walkway;
    p.crossing_ = -1;
    p.toEnd_ = towardsEnd ? 1 : 0;
    PedestrianWalker::StartStretch(p, w.ends[1 - p.toEnd_], w.ends[p.toEnd_]);
    // `along` counts from end 0, but walked_ counts from the end being left. On a 40 m walkway,
    // along 10 towards end 0 gives walked_ 30, which is 10 m from end 0.
    p.walked_ = std::clamp(p.toEnd_ ? along : length - along, 0.0f, length);
    const glm::vec2 at = glm::mix(p.from_, p.to_, p.walked_ / length);
    p.placed_ = {at.x, PedestrianWalker::kPavementY, at.y};
    p.gameObject().SetPosition(p.placed_);
    p.gameObject().SetActive(true);
    slot->alive = true;
    return &p;
}

// Spawns the person on the walkway that leads to the crossing, then switches them over to the
// crossing, so walkway_ stays valid. Returns null when no walkway ends there.
TrafficPedestrian* TrafficSpawner::SpawnCrossing(int crossing, float along, int fromEnd, int kind) {
    if (crossing < 0 || size_t(crossing) >= Net().crossings.size()) return nullptr;
    const traffic::Crossing& c = Net().crossings[size_t(crossing)];
    // The walkway that ends where the crossing starts.
    const glm::vec2 start = c.ends[fromEnd ? 1 : 0];
    const auto& walks = Net().walkways;
    for (size_t w = 0; w < walks.size(); ++w)
        for (int e = 0; e < 2; ++e) {
            // The position test picks the walkway at the starting side, as a walkway at the other
            // side can name the same crossing.
            if (walks[w].crossing[e] != crossing || glm::length(walks[w].ends[e] - start) > 0.1f) continue;
            // Either way walked_ becomes 0 and the person heads for end e: for end 0, the huge
            // `along` makes length - along negative, which is clamped to 0.
            TrafficPedestrian* p = SpawnPedestrian(int(w), e == 1 ? 0.0f : 1e6f, e, kind);
            if (!p) return nullptr;
            p->state_ = TrafficPedestrian::State::Crossing;
            p->crossing_ = crossing;
            p->crossFrom_ = fromEnd ? 1 : 0;
            PedestrianWalker::StartStretch(*p, c.ends[p->crossFrom_], c.ends[1 - p->crossFrom_]);
            // Taken as given, without clamping, so `along` must lie within the crossing: 3 on a 12
            // m crossing stands a quarter of the way over.
            p->walked_ = along;
            junctions_.StepOnto(crossing);
            const glm::vec2 at = glm::mix(p->from_, p->to_, along / glm::length(p->to_ - p->from_));
            p->placed_ = {at.x, 0.0f, at.y};
            p->gameObject().SetPosition(p->placed_);
            return p;
        }
    return nullptr;
}

// The request is dropped silently when the turn is not in the lane's list or the car already has a
// junction.
void TrafficSpawner::ChooseTurn(TrafficCar& car, int turn) {
    const Segment& seg = Net().segments[size_t(car.segment_)];
    if (std::find(seg.next.begin(), seg.next.end(), turn) != seg.next.end() && car.junction_ < 0) car.nextTurn_ = turn;
}

// ---- queries -------------------------------------------------------------------------------

int TrafficSpawner::CarsAlive() const { return pool_.CarsAlive(); }

int TrafficSpawner::PedestriansAlive() const { return pool_.PeopleAlive(); }

std::vector<TrafficCar*> TrafficSpawner::Cars() const {
    std::vector<TrafficCar*> out;
    for (const TrafficPool::CarSlot& s : pool_.CarSlots())
        if (TrafficCar* c = s.Alive()) out.push_back(c);
    return out;
}

std::vector<TrafficPedestrian*> TrafficSpawner::Pedestrians() const {
    std::vector<TrafficPedestrian*> out;
    for (const TrafficPool::PersonSlot& s : pool_.PersonSlots())
        if (TrafficPedestrian* p = s.Alive()) out.push_back(p);
    return out;
}

const TrafficSignal* TrafficSpawner::SignalAt(int node) const { return junctions_.SignalAt(node); }

// The first covering car in slot order decides the answer and the speed, not the nearest one.
// People are checked only when no car covers the circle, and leave the speed at 0.
bool TrafficSpawner::Blocked(const glm::vec2& p, float clearance, const glm::vec2& front, const glm::vec2& forward,
                             float* speed) const {
    if (speed) *speed = 0.0f;
    for (const TrafficPool::CarSlot& s : pool_.CarSlots()) {
        const TrafficCar* c = s.Alive();
        if (!c) continue;
        const glm::vec2 at = Flat(c->gameObject().Position());
        // Cheap test before the box is built: half length plus half width is never less than the
        // half diagonal. A 4 by 2 m car with 1 m clearance is skipped beyond 4 m.
        if (glm::length(at - p) > clearance + 0.5f * c->length + 0.5f * c->width) continue;
        // Measured to the car's centre, so a yielding car still counts once its centre is 1 m or
        // more ahead of the front.
        if (c->YieldingToTruck() && glm::dot(at - front, forward) < 1.0f) continue;
        const traffic::Box box = traffic::CarBox(*c);
        if (box.Contains(p, clearance)) {
            // Only the part along `forward` counts: 10 m/s at 60 degrees gives 5, and an oncoming
            // car gives 0.
            if (speed) *speed = std::max(0.0f, c->speed_ * glm::dot(box.axisZ, forward));
            return true;
        }
    }
    for (const glm::vec2& q : sight_.roadPeople)
        if (glm::length(q - p) < clearance + traffic::kPersonRadius) return true;
    return false;
}

bool TrafficSpawner::RequestJunction(int node, int fromNode) {
    // Before the traffic is set up there are no junctions to hold.
    if (!junctions_.Has(node)) return true;
    if (!started_) Start();
    return junctions_.RequestJunction(node, fromNode);
}

}  // namespace hh
