#pragma once
// One axle of a truck: where it sits and what it does. Units: metres.

namespace hh {

struct AxleTuning {
    float z = 0.0f;            // along the truck, from the root origin
    float halfTrack = 1.05f;   // wheel centre from the centre line
    bool steered = false;
    bool driven = false;
    bool handbrake = false;    // locked by the hand brake
    float brakeShare = 1.0f;   // 0..1 of the full grip-limited brake
};

}  // namespace hh
