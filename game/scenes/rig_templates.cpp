// The rig templates: six tractor units and eight semi-trailers.
//
// Sections: truck tunings · trucks · trailer kinds · trailers · registration
//
// Heights fit together: a truck's connector sits where a parked trailer's kingpin stands
// on its landing legs (kTrailerHitchHeight), so the hitch's snap onto the connector
// moves the trailer by the near-miss only, not up or down.

#include "game/scenes/rig_templates.h"

#include "engine/core/engine.h"
#include "engine/core/templates.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/text_mesh.h"
#include "game/scenes/rig_models.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/wheel_collider.h"

namespace hh {

namespace {

// ---- truck tunings ----------------------------------------------------------------------

struct TruckLine {
    float mass;      // kg
    float power;     // kW
    float torque;    // Nm
    float topSpeed;  // km/h
};

// From the light city unit to the heavy long-hauler: each step buys power and speed.
constexpr TruckLine kTruckLines[6] = {
    {7000.0f, 180.0f, 1100.0f, 80.0f},  {7400.0f, 210.0f, 1250.0f, 85.0f},
    {7800.0f, 240.0f, 1400.0f, 90.0f},  {8200.0f, 270.0f, 1550.0f, 95.0f},
    {8600.0f, 300.0f, 1700.0f, 100.0f}, {9000.0f, 340.0f, 1900.0f, 105.0f},
};

VehicleTuning MakeTruckTuning(int n) {
    const TruckLine& line = kTruckLines[n - 1];
    VehicleTuning t;
    t.mass = line.mass;
    t.engine.maxPower = line.power * 1000.0f;
    t.engine.maxTorque = line.torque;
    t.engine.topSpeed = line.topSpeed / 3.6f;
    t.centerOfMass = {0.0f, 1.0f, 0.4f};
    const float rear0 = kTruckRearAxleZ + 0.6f, rear1 = kTruckRearAxleZ - 0.6f;
    t.axles = {
        {kTruckFrontAxleZ, kTruckHalfTrack, true, false, false, 0.8f},
        {rear0, kTruckHalfTrack - 0.1f, false, true, true, 1.0f},
        {rear1, kTruckHalfTrack - 0.1f, false, true, true, 1.0f},
    };
    t.suspension.wheelRadius = kRigWheelRadius;
    // Suspension top so the wheels' centres sit at their radius under the static sag
    // (about g / (6 x 25) = 6.5 cm).
    t.suspension.connectionHeight = kRigWheelRadius + t.suspension.restLength - 0.065f;
    return t;
}

const std::vector<VehicleTuning>& Tunings() {
    static const std::vector<VehicleTuning> all = [] {
        std::vector<VehicleTuning> v;
        for (int n = 1; n <= 6; ++n) v.push_back(MakeTruckTuning(n));
        return v;
    }();
    return all;
}

GameObject& BoxPart(GameObject& parent, const char* name, glm::vec3 centre, glm::vec3 size) {
    GameObject& go = parent.CreateChild(name);
    go.AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.center = centre;
        b.size = size;
    });
    return go;
}

// ---- trucks ---------------------------------------------------------------------------

void BuildTruck(GameObject& root, int n, const ConnectorFitter& fitConnector) {
    const VehicleTuning& tuning = Tunings()[n - 1];
    root.tag = "Truck";
    root.AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.mass = tuning.mass;
        rb.centerOfMass = tuning.centerOfMass;
        rb.neverSleep = true;
        rb.angularDamping = 0.05f;
    });
    // Chassis shapes. The frame and fifth-wheel plate stay well under a parked trailer's
    // kingpin ball (about 20 cm) so a truck backs under one even from a kerb or a
    // bump higher.
    GameObject& shapes = root.CreateChild("Colliders");
    const float front = kTruckFrontAxleZ + 1.25f, rear = kTruckRearAxleZ - 1.1f;
    BoxPart(shapes, "Frame", {0.0f, 0.85f, (front + rear) * 0.5f}, {1.05f, 0.3f, front - rear});
    BoxPart(shapes, "Cab", {0.0f, 2.15f, front - 1.1f}, {2.45f, 2.3f, 2.2f});
    BoxPart(shapes, "FifthWheel", {0.0f, kTruckFifthWheel.y - 0.28f, kTruckFifthWheel.z}, {1.3f, 0.1f, 1.4f});

    GameObject& connector = root.CreateChild("Connector");
    connector.localPosition = kTruckFifthWheel;
    connector.AddComponent<SphereCollider>([](SphereCollider& s) {
        s.radius = kConnectorTriggerRadius;
        s.isTrigger = true;
    });
    if (fitConnector) fitConnector(connector);

    BuildTruckModel(root, n);
    auto& controller = root.AddComponent<VehicleController>([&](VehicleController& c) { c.tuning = tuning; });
    // Visual wheels by the physics order (per axle left, right: front, then the two
    // driven axles). A model with one rear axle shows it for the first driven one.
    if (GameObject* model = root.FindChild("Model"))
        for (int i = 0; i < 6; ++i)
            controller.wheelVisuals.emplace_back(model->FindChild("Wheel" + std::to_string(i)));
}

// ---- trailer kinds ----------------------------------------------------------------------

struct TrailerKind {
    const char* name;
    float mass;         // kg
    float loadHeight;   // body collider height above the deck, metres
    float comHeight;    // centre of mass above the kingpin, metres
};

// Masses stay within twice the lightest truck's (7 t): heavier loads show in how the
// rig pulls and brakes, not in a mass ratio the joint cannot hold.
constexpr TrailerKind kTrailerKinds[8] = {
    {"OilTrailer", 11000.0f, 2.6f, 0.9f},
    {"OilTrailer2", 12000.0f, 2.7f, 0.9f},
    {"WoodTrailer", 10000.0f, 2.3f, 0.8f},
    {"BoxTrailer", 9000.0f, 2.8f, 1.0f},
    {"HouseContainerTrailer", 9500.0f, 2.7f, 1.0f},
    {"HouseContainerTrailer2", 10500.0f, 2.7f, 1.0f},
    {"HouseContainerTrailer3", 11500.0f, 2.7f, 1.0f},
    {"IronTrailer", 14000.0f, 1.6f, 0.5f},
};

// ---- trailers ----------------------------------------------------------------------------

void BuildTrailer(GameObject& root, const TrailerKind& kind) {
    // Child 0: the reward label, floating above the middle of the trailer.
    GameObject& label = root.CreateChild("RewardLabel");
    label.localPosition = {0.0f, 4.8f, -5.0f};
    label.AddComponent<TextMesh>([](TextMesh& t) {
        t.text = "Reward\n0$";
        t.characterSize = 0.9f;
        t.color = glm::vec4(1.0f, 0.92f, 0.3f, 1.0f);
        t.backgroundColor = glm::vec4(0.0f, 0.0f, 0.0f, 0.55f);
    });

    // The body: the one collider the delivery zone knows, as wide as the trailer looks
    // from above (deck, rails and mudguards), and the hitched marker.
    const float tail = -kTrailerLength + 0.8f, nose = 0.6f, deck = 0.05f;
    GameObject& body = root.CreateChild("Body");
    body.tag = "Trailer";
    GameObject& marker = body.CreateChild("HitchedMarker");
    marker.SetActive(false);
    body.AddComponent<BoxCollider>([&](BoxCollider& b) {
        b.center = {0.0f, deck + kind.loadHeight * 0.5f, (nose + tail) * 0.5f};
        b.size = {kTrailerFootprintWidth, kind.loadHeight, nose - tail};
    });

    // Wheels: the suspension top above each wheel centre, so the centre rests at the
    // wheel radius with the trailer's share of sag (about 6 cm).
    GameObject& wheels = root.CreateChild("Wheel Colliders");
    const float top = -kTrailerHitchHeight + kRigWheelRadius + 0.35f - 0.06f;
    int index = 0;
    for (float z : {kTrailerAxle0Z, kTrailerAxle1Z})
        for (float x : {-kTruckHalfTrack, kTruckHalfTrack}) {
            GameObject& w = wheels.CreateChild("Wheel" + std::to_string(index++));
            w.localPosition = {x, top, z};
            w.AddComponent<WheelCollider>([](WheelCollider& c) {
                c.radius = kRigWheelRadius;
                c.SetEnabled(false);  // parked: locked until hitched
            });
        }

    // The kingpin: a small ball the truck's connector trigger catches.
    GameObject& pin = root.CreateChild("HitchPoint");
    pin.tag = "TrailerConnector";
    pin.AddComponent<SphereCollider>([](SphereCollider& s) { s.radius = 0.06f; });

    // Landing legs carry the nose at the height of a truck's connector (the ground
    // under a truck sits a little lower on its springs); far enough back that a
    // truck's tail (1.35 m behind its fifth wheel) never reaches them.
    GameObject& legs = root.CreateChild("Landing Legs");
    legs.localPosition = {0.0f, 0.0f, -3.0f};
    legs.AddComponent<BoxCollider>([](BoxCollider& b) {
        const float reach = kTrailerHitchHeight + 0.03f;
        b.center = {0.0f, -reach * 0.5f, 0.0f};
        b.size = {2.0f, reach, 0.3f};
        b.friction = 1.0f;
    });

    BuildTrailerModel(root, kind.name);

    root.AddComponent<RigidBody>([&](RigidBody& rb) {
        rb.mass = kind.mass;
        rb.centerOfMass = {0.0f, kind.comHeight, -5.0f};
        rb.angularDamping = 0.05f;
    });
    root.AddComponent<ConfigurableJoint>([](ConfigurableJoint& j) {
        j.anchor = glm::vec3(0.0f);
        j.yawLimit = 85.0f;
        j.pitchLimit = 12.0f;
        j.rollLimit = 3.0f;
    });
    root.AddComponent<TrailerPhysics>([](TrailerPhysics& t) { t.SetEnabled(false); });
    if (GameObject* model = root.FindChild("Model"))
        for (int i = 0; i < 4; ++i)
            if (GameObject* vis = model->FindChild("Wheel" + std::to_string(i)))
                if (GameObject* holder = root.FindChild("Wheel Colliders"))
                    if (GameObject* w = holder->Child(size_t(i)))
                        w->GetComponent<WheelCollider>()->visual = Handle<GameObject>(vis);
}

}  // namespace

// ---- registration ----------------------------------------------------------------------

void RegisterRigTemplates(Templates& templates, ConnectorFitter fitConnector) {
    for (int n = 1; n <= 6; ++n)
        templates.Register(TruckTemplatePaths()[n - 1],
                           [n, fitConnector](GameObject& root) { BuildTruck(root, n, fitConnector); });
    for (const TrailerKind& kind : kTrailerKinds)
        templates.Register(std::string("RigAssets/") + kind.name,
                           [&kind](GameObject& root) { BuildTrailer(root, kind); });
}

const VehicleTuning& TruckTuning(int truckNumber) {
    if (truckNumber < 1 || truckNumber > 6) truckNumber = 1;
    return Tunings()[truckNumber - 1];
}

const std::vector<std::string>& TruckTemplatePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 6; ++n) v.push_back("RigAssets/Voltrak" + std::to_string(n));
        return v;
    }();
    return paths;
}

const std::vector<std::string>& TrailerTemplatePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> v;
        for (const TrailerKind& kind : kTrailerKinds) v.push_back(std::string("RigAssets/") + kind.name);
        return v;
    }();
    return paths;
}

}  // namespace hh
