#pragma once
// Gets a player out of trouble without ending the mission: a truck that lies on its side
// or roof, or has sunk below the ground, for flippedTime seconds, or that has stood
// stuck for stuckTime seconds while the player asks it to go (the brake alone is
// waiting, not being stuck), is offered "Reset truck" (the HUD's button, the R key, the
// pad's Y). The reset puts the truck on the
// nearest clear spot of the nearest road lane, facing the way the road route to the next goal leaves it (the
// delivery zone when towing, the nearest waiting trailer by road before), with a
// hitched trailer straightened out behind it; the countdown runs on.
//
// A truck that has fallen out of the town altogether (below lostBelow) fails the
// mission: "The truck left the road".
//
// Times are game time, so a paused game offers nothing. On a scene object of its own;
// finds the truck through the scene's GameHandler.

#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/found.h"
#include "game/gameplay/next_goal.h"

namespace hh {

class GameHandler;

class TruckRecovery : public Component {
public:
    float flippedTime = 3.0f;   // s on its side, upside down or below the ground
    float stuckTime = 8.0f;     // s without moving while the player asks to go (either way)
    float stuckSpeed = 0.3f;    // m/s under which the truck counts as not moving
    float lostBelow = -15.0f;   // m: a truck lower than this has left the town
    // Where the nearest road lane is from a point: its centre on the ground and the way
    // it runs (a unit vector on the ground), the way closest to `heading` of the two.
    // Unset: the reset only stands the truck up where it is.
    std::function<void(const glm::vec3& from, const glm::vec3& heading, glm::vec3& lane, glm::vec3& along)> nearestLane;
    // Road routes to the next goal: the reset faces the truck along the route's first
    // road, and the goal arrow follows the route. Unset: straight towards the goal.
    RoadRouter roadRoute;
    // The rig's footprint a reset needs clear of cars and solid bodies, and how far
    // along the lane it looks for a clear spot.
    float truckReach = 5.0f;      // m ahead of and behind the truck's origin
    float trailerLength = 15.0f;  // m from the connector back to a hitched trailer's tail
    float rigHalfWidth = 1.6f;    // m
    float clearFrom = 0.45f;      // m above the lane (kerbs and the road lie lower)
    float clearHeight = 3.5f;     // m above the lane
    float searchStep = 8.0f;      // m between spots tried along the lane
    float searchDistance = 120.0f;  // m either way

    bool ResetOffered() const { return offered_; }
    // Puts the truck (and a hitched trailer) on the nearest lane; works whether offered
    // or not. The offer is withdrawn.
    void ResetTruck();

    void Update() override;

private:
    float flippedFor_ = 0.0f;
    float stuckFor_ = 0.0f;
    bool offered_ = false;
    bool failed_ = false;
    Found<GameHandler> handler_;
};

}  // namespace hh
