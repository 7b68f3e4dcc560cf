#pragma once
// The construction data of a truck: everything that makes one model drive differently
// from another, one settings part per mechanism (each part's header holds its running
// twin too). A truck template fills one in; VehicleController builds the vehicle from
// it when it is enabled. Units: metres, kilograms, seconds, newtons, watts.

#include <glm/glm.hpp>

#include <vector>

#include "vehiclekit/axle_tuning.h"
#include "vehiclekit/brakes.h"
#include "vehiclekit/gearbox.h"
#include "vehiclekit/steering.h"
#include "vehiclekit/suspension.h"
#include "vehiclekit/truck_engine.h"

namespace hh {

struct VehicleTuning {
    // ---- body ----------------------------------------------------------------------
    float mass = 8000.0f;                       // kg
    glm::vec3 centerOfMass{0.0f, 1.1f, 0.4f};   // in the root's space
    float dragArea = 6.0f;                      // m2, drag coefficient x frontal area
    std::vector<AxleTuning> axles{
        {2.1f, 1.05f, true, false, false, 0.8f},
        {-1.0f, 1.05f, false, true, true, 1.0f},
        {-2.2f, 1.05f, false, true, true, 1.0f},
    };

    // ---- parts ---------------------------------------------------------------------
    EngineSettings engine;
    GearboxSettings gearbox;
    BrakeSettings brakes;
    SteeringSettings steering;
    SuspensionSettings suspension;
};

// The mean position along the truck of the steered axles (`frontZ`) and of the others
// (`rearZ`). False, leaving both untouched, when the truck lacks either kind.
inline bool MeanAxlePositions(const VehicleTuning& t, float& frontZ, float& rearZ) {
    float front = 0.0f, rear = 0.0f;
    int nf = 0, nr = 0;
    for (const AxleTuning& a : t.axles) {
        if (a.steered) {
            front += a.z;
            ++nf;
        } else {
            rear += a.z;
            ++nr;
        }
    }
    if (nf == 0 || nr == 0) return false;
    frontZ = front / float(nf);
    rearZ = rear / float(nr);
    return true;
}

}  // namespace hh
