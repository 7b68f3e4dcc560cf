#include "game/gameplay/truck_recovery.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <optional>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "game/gameplay/game_handler.h"
#include "game/gameplay/next_goal.h"
#include "game/gameplay/parking_point.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/vehicle_controller.h"

namespace hh {

namespace {

void Still(GameObject& go) {
    if (auto* rb = go.GetComponent<RigidBody>()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
    }
}

}  // namespace

void TruckRecovery::Update() {
    GameHandler* handler = handler_.Get(engine());
    GameObject* truck = handler ? handler->selectedTruck.get() : nullptr;
    if (!truck) return;
    const float dt = float(engine().clock.deltaTime);

    if (truck->Position().y < lostBelow) {
        if (!failed_) handler->FailMission("failed_left_road");
        failed_ = true;
        return;
    }

    // On its side or roof (tilted past 60 degrees), or sunk into the ground.
    const bool flipped = truck->Up().y < 0.5f || truck->Position().y < -1.5f;
    flippedFor_ = flipped ? flippedFor_ + dt : 0.0f;

    const auto* controller = truck->GetComponent<VehicleController>();
    const auto* body = truck->GetComponent<RigidBody>();
    // Only asking to go counts: a player holding the brake at a red light is waiting,
    // not stuck.
    const bool pedal = controller && std::abs(controller->input.throttle) > 0.05f;
    const float speed = body && body->InWorld() ? glm::length(body->Velocity()) : 0.0f;
    if (pedal && speed < stuckSpeed)
        stuckFor_ += dt;
    else if (speed >= 2.0f * stuckSpeed)
        stuckFor_ = 0.0f;  // moving again (a short pause in pressing keeps the count)

    offered_ = flippedFor_ >= flippedTime || stuckFor_ >= stuckTime;
}

void TruckRecovery::ResetTruck() {
    offered_ = false;
    flippedFor_ = stuckFor_ = 0.0f;
    GameHandler* handler = handler_.Get(engine());
    GameObject* truck = handler ? handler->selectedTruck.get() : nullptr;
    if (!truck) return;

    glm::vec3 heading = truck->Forward();
    heading.y = 0.0f;
    heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, 1.0f);
    // Put back facing along the route to the next goal (the zone when towing, else the
    // nearest waiting trailer by road), where it leaves the nearest road: a rig set down
    // the wrong way cannot turn round. The route may set off either way from here.
    if (const std::optional<GoalWay> way = WayToNextGoal(engine().Find(ParkingPoint::kObjectName), *handler,
                                                         truck->Position(), std::nullopt, roadRoute)) {
        glm::vec2 to(way->goal.position.x - truck->Position().x, way->goal.position.z - truck->Position().z);
        // The route runs from the truck to the road (point 1), then along it.
        for (size_t i = 2; i < way->route.size(); ++i)
            if (glm::distance(way->route[i], way->route[1]) > 1.0f) {
                to = way->route[i] - way->route[1];
                break;
            }
        if (glm::length(to) > 1e-3f) heading = glm::normalize(glm::vec3(to.x, 0.0f, to.y));
    }
    // A hitched trailer comes too, straight behind: its kingpin on the connector.
    auto* controller = truck->GetComponent<VehicleController>();
    GameObject* trailer = controller && controller->Trailer() ? &controller->Trailer()->gameObject() : nullptr;
    GameObject* connector = truck->FindChild("Connector");
    const glm::vec3 hitchLocal = connector ? connector->localPosition : glm::vec3(0.0f);

    // The lane spot nearest to the truck, or the next one along the lane either way
    // whose footprint is clear of cars and anything solid: a rig set down among cars
    // cannot drive off.
    const float rearReach = trailer ? trailerLength - hitchLocal.z : truckReach;
    glm::vec3 at = truck->Position(), along = heading;
    at.y = 0.0f;
    const PhysicsWorld* world = engine().GetSystem<PhysicsWorld>();
    // The walk goes along the lane itself from the spot nearest the truck, not along a
    // line through the truck: off the road, that line can reach the lanes of another road.
    glm::vec3 from = truck->Position(), walk = heading;
    for (int i = 0; i <= 2 * int(searchDistance / searchStep); ++i) {
        const float offset = (i % 2 == 1 ? 1.0f : -1.0f) * float((i + 1) / 2) * searchStep;
        glm::vec3 spot = from + walk * offset, way = walk;
        spot.y = 0.0f;
        if (nearestLane) nearestLane(from + walk * offset, walk, spot, way);
        way.y = 0.0f;
        way = glm::length(way) > 1e-3f ? glm::normalize(way) : walk;
        if (i == 0) {
            at = from = spot;
            along = walk = way;
        }
        if (!world || !nearestLane) break;
        const glm::quat turn = glm::angleAxis(std::atan2(way.x, way.z), glm::vec3(0.0f, 1.0f, 0.0f));
        const float mid = 0.5f * (truckReach - rearReach);
        const glm::vec3 centre = spot + way * mid + glm::vec3(0.0f, 0.5f * (clearFrom + clearHeight), 0.0f);
        const glm::vec3 half(rigHalfWidth, 0.5f * (clearHeight - clearFrom), 0.5f * (truckReach + rearReach));
        bool clear = true;
        for (Collider* c : world->OverlapBox(centre, half, turn)) {
            const GameObject& root = c->gameObject().Root();
            if (&root == &truck->Root() || (trailer && &root == &trailer->Root())) continue;
            clear = false;
            break;
        }
        if (clear) {
            at = spot;
            along = way;
            break;
        }
    }
    const glm::quat facing = glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0.0f, 1.0f, 0.0f));

    // Dropped from a little above the lane, so the wheels settle onto it.
    const glm::vec3 lift(0.0f, 0.3f, 0.0f);
    truck->SetPositionAndRotation(at + lift, facing);
    Still(*truck);
    if (trailer) {
        trailer->SetPositionAndRotation(at + lift + facing * hitchLocal, facing);
        Still(*trailer);
    }
}

}  // namespace hh
