/*
 * Moves the town's pedestrians along straight stretches, from one walkway end to the next. Each
 * frame a person may be let onto a crossing, walks on, picks a new stretch on reaching the end,
 * and is then placed. The crossing counts in the arbiter are shared with the cars, so each step
 * onto a crossing needs its step off, also when a person is taken away halfway. The sight list of
 * people on the road is rebuilt after the walking, so it holds this frame's positions.
 */
#include "game/world/pedestrian_walker.h"

#include <algorithm>

#include "engine/core/animator.h"
#include "engine/core/game_object.h"
#include "game/world/junction_arbiter.h"
#include "game/world/traffic_lanes.h"
#include "game/world/traffic_pedestrian.h"

namespace hh {

namespace {

using State = TrafficPedestrian::State;
using traffic::Flat;

constexpr float kKeepRight = 0.6f;   // m people keep right of a pavement's middle
constexpr float kGiveUpWait = 70.0f;  // s at a crossing before a person turns back

const traffic::LaneNetwork& Net() { return traffic::TownLanes(); }

}  // namespace

void PedestrianWalker::WalkAll(float dt) {
    for (TrafficPool::PersonSlot& s : pool_.PersonSlots())
        if (s.alive) Walk(s, dt);
    sight_.roadPeople.clear();
    for (const TrafficPool::PersonSlot& s : pool_.PersonSlots())
        if (const TrafficPedestrian* p = s.Alive())
            if (p->state_ == State::Crossing) sight_.roadPeople.push_back(Flat(p->placed_));
}

void PedestrianWalker::TakeAway(TrafficPool::PersonSlot& slot) {
    slot.alive = false;
    if (TrafficPedestrian* p = slot.person.get()) {
        // Only a crossing person has been counted. Left uncounted for, the place would stay taken
        // and MayEnter would refuse the ways over that leg from then on.
        if (p->state_ == State::Crossing && p->crossing_ >= 0) junctions_.StepOff(p->crossing_);
        p->state_ = State::Walking;
        p->crossing_ = -1;
        p->gameObject().SetActive(false);
    }
}

void PedestrianWalker::StartStretch(TrafficPedestrian& p, const glm::vec2& from, const glm::vec2& to) {
    p.from_ = from;
    p.to_ = to;
    p.walked_ = 0.0f;
}

void PedestrianWalker::Walk(TrafficPool::PersonSlot& slot, float dt) {
    TrafficPedestrian* person = slot.person.get();
    if (!person) {
        slot.alive = false;
        return;
    }
    TrafficPedestrian& p = *person;
    // The truck's collision rules put a pedestrian it hits out of play.
    if (glm::length(p.gameObject().Position() - p.placed_) > 1.0f) {
        TakeAway(slot);
        return;
    }
    // Comes before the walking, so a person let go now takes the first step in this same frame.
    if (p.state_ == State::Waiting) WaitAtCrossing(p, dt);
    // The stretch walked this frame: the person faces along it, also on the frame it
    // reaches its end and stands at the start of the next.
    const glm::vec2 span = p.to_ - p.from_;
    if (p.state_ != State::Waiting) {
        p.walked_ += (p.state_ == State::Crossing ? p.crossSpeed : p.walkSpeed) * dt;
        if (p.walked_ >= glm::length(span)) {
            if (p.state_ == State::Crossing) ReachFarSide(p);
            else ArriveAtEnd(p);
        }
    }
    Place(slot, span);
}

void PedestrianWalker::WaitAtCrossing(TrafficPedestrian& p, float dt) {
    p.waited_ += dt;
    if (junctions_.MayCross(p.crossing_)) {
        const traffic::Crossing& c = Net().crossings[size_t(p.crossing_)];
        p.state_ = State::Crossing;
        junctions_.StepOnto(p.crossing_);
        StartStretch(p, c.ends[p.crossFrom_], c.ends[1 - p.crossFrom_]);
    } else if (p.waited_ > kGiveUpWait) {  // back the way it came
        // Someone waiting was never counted on the crossing, so there is no step off here.
        p.state_ = State::Walking;
        p.crossing_ = -1;
        const traffic::Walkway& w = Net().walkways[size_t(p.walkway_)];
        const int e = p.toEnd_;
        p.toEnd_ = 1 - e;
        StartStretch(p, w.ends[e], w.ends[p.toEnd_]);
    }
}

void PedestrianWalker::ReachFarSide(TrafficPedestrian& p) {
    const traffic::Crossing& c = Net().crossings[size_t(p.crossing_)];
    junctions_.StepOff(p.crossing_);
    const traffic::Walkway& w = Net().walkways[size_t(p.walkway_)];
    // toEnd_ still names the end of the old walkway, so it has to be read before it is overwritten
    // below. ArriveAtEnd lets people wait only where `across` exists.
    const int across = w.across[p.toEnd_];
    const traffic::Walkway& aw = Net().walkways[size_t(across)];
    // The person starts at the end of the new walkway that touches this junction and heads for the
    // other, away from it.
    const int end = aw.nodes[0] == c.junction ? 0 : 1;
    p.state_ = State::Walking;
    p.crossing_ = -1;
    p.walkway_ = across;
    p.toEnd_ = 1 - end;
    StartStretch(p, aw.ends[end], aw.ends[p.toEnd_]);
}

void PedestrianWalker::ArriveAtEnd(TrafficPedestrian& p) {
    const traffic::Walkway& w = Net().walkways[size_t(p.walkway_)];
    const int e = p.toEnd_;
    // Without lights in force MayCross refuses, so a person would stand there until giving up.
    const bool canCross =
        w.crossing[e] >= 0 && w.across[e] >= 0 &&
        junctions_.SignalAt(Net().crossings[size_t(w.crossing[e])].junction) != nullptr;
    const bool canTurn = w.corner[e] >= 0;
    // One draw decides: with both choices open, 50% cross, 35% round the corner and 15% turn back.
    // Without a crossing the corner is always taken; without a corner, those who do not cross turn
    // back.
    const float r = std::uniform_real_distribution<float>(0.0f, 1.0f)(rng_);
    if (canCross && r < 0.5f) {
        const traffic::Crossing& c = Net().crossings[size_t(w.crossing[e])];
        p.state_ = State::Waiting;
        p.crossing_ = w.crossing[e];
        p.crossFrom_ = glm::length(c.ends[0] - w.ends[e]) < glm::length(c.ends[1] - w.ends[e]) ? 0 : 1;
        p.waited_ = 0.0f;
        // A stretch of no length keeps the person standing at the end while waiting.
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

void PedestrianWalker::Place(TrafficPool::PersonSlot& slot, const glm::vec2& span) {
    TrafficPedestrian& p = *slot.person;
    GameObject& go = p.gameObject();
    const float length = glm::length(span);
    // While waiting the span is zero, so the present heading is used instead of dividing by zero.
    const glm::vec2 d = length > 1e-4f ? span / length : Flat(go.Forward());
    const float t = length > 1e-4f ? std::clamp(p.walked_ / length, 0.0f, 1.0f) : 0.0f;
    glm::vec2 at = p.from_ + span * t;
    float y = kPavementY;
    if (p.state_ == State::Crossing) {
        // Off the kerb onto the road and back up at the far side.
        const float kerb = traffic::kWalkOffset - traffic::kBoxHalf;
        // Height drops only between the kerbs: with a kerb 2 m in on a 22 m crossing, from 2 m to
        // 20 m walked.
        if (p.walked_ > kerb && p.walked_ < length - kerb) y = 0.0f;
    } else if (p.state_ == State::Walking) {
        // Right is taken from the walking direction, so two people meeting on one line pass 1.2 m
        // apart.
        at += road_geometry::RightOf(d) * kKeepRight;
    }
    const glm::vec2 face = p.state_ == State::Waiting && p.crossing_ >= 0
                               ? glm::normalize(Net().crossings[size_t(p.crossing_)].ends[1 - p.crossFrom_] -
                                                Net().crossings[size_t(p.crossing_)].ends[p.crossFrom_])
                               : d;
    // Recorded with the sideways shift and height included, because Walk compares it with the real
    // position next frame and takes the person away if they differ by over 1 m.
    p.placed_ = {at.x, y, at.y};
    go.SetPositionAndRotation(p.placed_, traffic::Facing(face));
    if (Animator* a = slot.anim.get()) a->SetBool("Walk", p.state_ != State::Waiting);
}

}  // namespace hh
