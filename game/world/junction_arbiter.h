#pragma once
// Who goes at the town's junctions. A car is let into a junction only on green (or
// amber too late to stop), with no car let in crossing its way, no one on the crossings
// it passes, room beyond the far crossing, and the truck neither in the junction nor
// asking for it; it holds its way until its rear is past the far crossing. People step
// onto a crossing on the walk light, with no car let through across it. The truck's
// driver asks for its turn every frame it waits (RequestJunction).

#include <cstdint>
#include <vector>

#include "engine/core/handle.h"
#include "game/world/traffic_sight.h"

namespace hh {

struct GameClock;
class Scene;
class TrafficCar;
class TrafficPool;
class TrafficSignal;

class JunctionArbiter {
public:
    explicit JunctionArbiter(const TrafficPool& pool) : pool_(pool) {}

    // Sizes the state to the town's network and finds the AI lights of each junction.
    void SetUp(Scene& scene, const GameClock& clock);
    // Which junctions the rig stands in this frame.
    void SeeRig(const std::vector<traffic::Box>& rig);

    // The AI lights of a junction, or null where it has none or its lamps stand still.
    const TrafficSignal* SignalAt(int node) const;
    // The truck is in junction `node` or asked for it this frame or the last.
    bool TruckHolds(int node) const;

    // Whether `car`, `toLine` metres short of its stop line, may take way `turn`.
    // `yieldable`, when given, takes the conflicting cars let in that can still stop
    // comfortably: they do not count against entering (the caller sends them back).
    bool MayEnter(const TrafficCar& car, int turn, float toLine, std::vector<TrafficCar*>* yieldable = nullptr) const;
    // A car let in that is still short of its line and can stop there comfortably.
    bool CanStillStop(const TrafficCar& car) const;
    void Admit(TrafficCar& car, int turn);
    void Release(TrafficCar& car);  // clear of its junction, or sent back

    // Whether a person waiting at `crossing` may step onto it.
    bool MayCross(int crossing) const;
    void StepOnto(int crossing) { ++crossingUse_[size_t(crossing)]; }
    void StepOff(int crossing) { --crossingUse_[size_t(crossing)]; }

    // The truck, arriving from node `fromNode`, asks to cross junction `node`.
    bool RequestJunction(int node, int fromNode);
    bool Has(int node) const { return node >= 0 && size_t(node) < junctions_.size(); }

private:
    struct JunctionState {
        std::vector<int> cars;  // slots of the cars let in
        bool truckInside = false;
        uint64_t truckAskedFrame = 0;
        Handle<TrafficSignal> signal;
    };
    // A car let in crosses `crossing`.
    bool CrossingInUse(int crossing) const;

    const TrafficPool& pool_;
    const GameClock* clock_ = nullptr;
    std::vector<JunctionState> junctions_;
    std::vector<int> crossingUse_;  // people on each crossing
};

}  // namespace hh
