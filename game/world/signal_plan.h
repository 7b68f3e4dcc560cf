#pragma once
// The signal plan of the town's junctions: what each of the eight phases of a signal
// cycle lets through. The lamps a junction shows (one phase object per phase, cycled
// by TrafficLightSystem) and the lights the AI traffic obeys (TrafficSignal) are both
// made from this table and run on the same timetable, so the cars stop when the
// player sees red.
//
// A cycle lasts 48 s: the even phases last 10 s, the odd ones 2 s. Phases 0-3 and
// 4-7 are the same pair of green waves (north-south, then east-west), each followed
// by its amber. People cross with the traffic beside them: while north-south traffic
// has green they walk on the crossings over the east and west roads.

#include <array>

namespace hh::signal_plan {

enum class Axis { NorthSouth, EastWest };  // the direction a road runs
enum class Lamp { Red, Amber, Green };

inline constexpr int kPhaseCount = 8;
inline constexpr int kFirstWait = 10;   // seconds phase 0 lasts after the scene starts
inline constexpr int kLongPhase = 10;   // seconds of an even phase
inline constexpr int kShortPhase = 2;   // seconds of an odd phase
inline constexpr int kCycleSeconds = 4 * (kLongPhase + kShortPhase);

inline constexpr int PhaseSeconds(int phase) { return phase % 2 == 1 ? kShortPhase : kLongPhase; }

// The lamp shown to traffic on roads running along `axis` during `phase`.
inline constexpr Lamp CarLamp(int phase, Axis axis) {
    const bool northSouthTurn = (phase % 4) < 2;
    const bool mine = northSouthTurn == (axis == Axis::NorthSouth);
    if (!mine) return Lamp::Red;
    return phase % 2 == 0 ? Lamp::Green : Lamp::Amber;
}

// Whether people may step onto a crossing over a road running along `roadAxis`:
// they walk beside the traffic on the other axis while it has green.
inline constexpr bool Walk(int phase, Axis roadAxis) {
    return CarLamp(phase, roadAxis == Axis::NorthSouth ? Axis::EastWest : Axis::NorthSouth) == Lamp::Green;
}

}  // namespace hh::signal_plan
