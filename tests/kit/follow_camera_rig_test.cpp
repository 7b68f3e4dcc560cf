#include <gtest/gtest.h>

#include "tests/physics_quality/rig_scene.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh::test {
namespace {

// A real truck with a real trailer hitched at an angle, as after a turn.
class FollowCameraRigTest : public RigScene {
protected:
    FollowCameraRigTest() {
        Ground();
        truck = &Spawn(TruckTemplatePaths()[0], {0.0f, 0.6f, 0.0f});
        camera = &scene().CreateObject("Main Camera").AddComponent<FollowCamera>();
        camera->SetTarget(truck);
    }
    // The camera's position across the truck (+ towards the truck's +x).
    float CameraAcross() const { return truck->InverseTransformPoint(camera->gameObject().Position()).x; }

    GameObject* truck = nullptr;
    FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraRigTest, ViewSwingsOutTowardsATrailerAtAnAngle) {
    for (float yaw : {0.0f, 30.0f, -30.0f}) {
        SCOPED_TRACE(yaw);
        GameObject& trailer = TrailerBehind(*truck, TrailerTemplatePaths()[0], {}, yaw);
        StepSeconds(0.5);
        Hitch(*truck, trailer);
        Controller(*truck).input.handbrake = true;
        StepSeconds(3.0);
        const float tail = TrailerTailX(trailer, *truck);
        if (yaw == 0.0f) {
            EXPECT_NEAR(CameraAcross(), 0.0f, 0.3f);
        } else {
            EXPECT_GT(std::abs(tail), 3.0f);  // the trailer really stands at an angle
            EXPECT_GT(CameraAcross() * tail, 0.0f) << "camera on the tail's side";
            EXPECT_GT(std::abs(CameraAcross()), 1.0f);
        }
        Detach(trailer);
        engine.Destroy(trailer);
        StepSeconds(3.0);
        EXPECT_NEAR(CameraAcross(), 0.0f, 0.3f) << "back behind the lone truck";
    }
}

// Is `p` inside a 16:9 view of `fov` degrees (vertical) from `eye`, with a margin?
bool InView(const GameObject& eye, float fov, glm::vec3 p) {
    const glm::vec3 local = glm::inverse(eye.Rotation()) * (p - eye.Position());
    if (local.z <= 0.1f) return false;
    const float t = std::tan(glm::radians(fov) * 0.5f) * 0.92f;
    return std::abs(local.y / local.z) < t && std::abs(local.x / local.z) < t * 16.0f / 9.0f;
}

// The angle about +y from `b` to `a`, both seen from above (radians, -pi..pi).
float FlatAngle(glm::vec3 a, glm::vec3 b) {
    const float d = std::atan2(a.x, a.z) - std::atan2(b.x, b.z);
    return std::atan2(std::sin(d), std::cos(d));
}

// Does the segment a-b pass through the box lo..hi (all in one space)?
bool Crosses(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi) {
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int k = 0; k < 3; ++k) {
        if (std::abs(d[k]) < 1e-6f) {
            if (a[k] < lo[k] || a[k] > hi[k]) return false;
            continue;
        }
        float u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
        if (u > v) std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1) return false;
    }
    return true;
}

// Towing a tall load round a 90° junction turn, either way, the third-person view keeps
// the cab's nose and the road it turns into in sight; from a second into the turn, when
// the view has swung out of it, the load never stands between the view and the cab's
// outer front corner. From the first frame of the turn to its end the view looks along
// the truck's own heading, not the trailer's: it turns as the driver steers.
TEST_F(FollowCameraRigTest, TowingRoundAJunctionTheViewKeepsTheNoseAndTheRoadAheadInSight) {
    auto& cam = camera->gameObject().AddComponent<Camera>();
    cam.fieldOfView = 60.0f;
    VehicleKitHooks::Of(engine).isTrailerAttached = [] { return true; };
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "right turn" : "left turn");
        for (auto& r : scene().Roots())
            if (r.get() != truck && r->name != "Ground" && r.get() != &camera->gameObject()) engine.Destroy(*r);
        truck->SetPositionAndRotation({0.0f, 0.6f, 0.0f}, glm::quat(1, 0, 0, 0));
        StepSeconds(0.5);
        GameObject& trailer = TrailerBehind(*truck, "RigAssets/HouseContainerTrailer3");
        StepSeconds(0.5);
        Hitch(*truck, trailer);
        camera->AdjustCameraForTrailer();
        auto& c = Controller(*truck);
        // The load's box, in the trailer's space.
        glm::vec3 lo(1e9f), hi(-1e9f);
        std::vector<MeshRenderer*> meshes;
        trailer.GetComponentsInChildren<MeshRenderer>(meshes);
        for (const MeshRenderer* r : meshes) {
            const glm::mat4 m = glm::inverse(trailer.WorldMatrix()) * r->gameObject().WorldMatrix();
            for (int k = 0; k < 8; ++k) {
                const glm::vec3 a = r->mesh->boundsMin(), b = r->mesh->boundsMax();
                const glm::vec3 p = glm::vec3(m * glm::vec4((k & 1) ? b.x : a.x, (k & 2) ? b.y : a.y, (k & 4) ? b.z : a.z, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
        }
        lo.y = 0.3f;  // the deck and what stands on it, not the wheels
        const float startYaw = Yaw(*truck);
        int frames = 0, noseHidden = 0, noseOut = 0, roadOut = 0;
        float offTruck = 0.0f, trailerOff = 0.0f;  // degrees, the most seen
        bool turning = false, done = false;
        RunFor(40.0f, [&] {
            const float kmh = c.SpeedKmh();
            const float turned = std::abs(Yaw(*truck) - startYaw);
            if (!turning && truck->Position().z > 40.0f) turning = true;
            if (turned > glm::radians(88.0f)) done = true;
            c.input.throttle = std::clamp((18.0f - kmh) * 0.2f, 0.0f, 1.0f);
            c.input.steer = turning && !done ? side * 0.75f : 0.0f;
            if (!turning || done) return;
            ++frames;
            const glm::vec3 nose = truck->TransformPoint({-side * 1.1f, 2.6f, 3.2f});  // the outer front corner
            const glm::vec3 road = truck->TransformPoint({0.0f, 0.0f, 18.0f});
            const GameObject& eye = camera->gameObject();
            if (!InView(eye, cam.fieldOfView, nose)) ++noseOut;
            if (!InView(eye, cam.fieldOfView, road)) ++roadOut;
            offTruck = std::max(offTruck, std::abs(glm::degrees(FlatAngle(eye.Forward(), truck->Forward()))));
            trailerOff = std::max(trailerOff, std::abs(glm::degrees(FlatAngle(trailer.Forward(), truck->Forward()))));
            if (Crosses(trailer.InverseTransformPoint(eye.Position()), trailer.InverseTransformPoint(nose), lo, hi))
            {
                // The view swings out over the first second of the turn.
                if (float(frames) * float(Step()) > 1.0f) ++noseHidden;
            }
        });
        ASSERT_TRUE(done) << "never made the turn";
        ASSERT_GT(frames, 100);
        EXPECT_EQ(noseOut, 0);
        EXPECT_EQ(roadOut, 0);
        EXPECT_EQ(noseHidden, 0) << "the load hid the nose";
        EXPECT_GT(trailerOff, 20.0f) << "the trailer never swung in";
        EXPECT_LT(offTruck, 4.0f) << "the view turned off the truck's heading";
        Detach(trailer);
    }
    VehicleKitHooks::Of(engine).isTrailerAttached = nullptr;
}

// Whether `p` stands inside a box of one of `rig`'s meshes (each in its own space,
// grown by `margin`); meshes under `skip` do not count.
bool InsideMeshes(const GameObject& rig, const GameObject* skip, glm::vec3 p, float margin) {
    std::vector<MeshRenderer*> meshes;
    rig.GetComponentsInChildren<MeshRenderer>(meshes);
    for (const MeshRenderer* r : meshes) {
        bool skipped = false;
        for (const GameObject* o = &r->gameObject(); o && skip; o = o->Parent()) skipped |= o == skip;
        if (skipped || !r->mesh) continue;
        const glm::vec3 local = glm::vec3(glm::inverse(r->gameObject().WorldMatrix()) * glm::vec4(p, 1.0f));
        if (glm::all(glm::greaterThan(local, r->mesh->boundsMin() - margin)) &&
            glm::all(glm::lessThan(local, r->mesh->boundsMax() + margin)))
            return true;
    }
    return false;
}

// Every view, with every trailer, stays outside the rig's own meshes: from the hitch
// (the view gliding from the hitch view to the towing view over the load) through a
// full-lock turn (the trailer cutting in past the wheel view and a fixed view by the
// road). The hood view sits in the cab and the wheel view by the wheel by design: the
// truck's own meshes count for the third-person and fixed views only.
TEST_F(FollowCameraRigTest, NoViewEverStandsInsideTheRigsMeshes) {
    bool hitched = false;
    VehicleKitHooks::Of(engine).isTrailerAttached = [&hitched] { return hitched; };
    const CameraMode modes[] = {CameraMode::ThirdPerson, CameraMode::Hood, CameraMode::Wheel, CameraMode::Fixed};
    for (const std::string& path : TrailerTemplatePaths()) {
        for (CameraMode mode : modes) {
            SCOPED_TRACE(path + " in view " + std::to_string(int(mode)));
            for (auto& r : scene().Roots())
                if (r.get() != truck && r->name != "Ground" && r.get() != &camera->gameObject()) engine.Destroy(*r);
            truck->SetPositionAndRotation({0.0f, 0.6f, 0.0f}, glm::quat(1, 0, 0, 0));
            auto& c = Controller(*truck);
            c.input = {};
            hitched = false;
            camera->SetMode(mode);
            camera->SetTarget(truck);
            camera->AdjustCameraForTrailer();
            // Backing onto the trailer: the hitch view, then the hitch.
            GameObject& trailer = TrailerBehind(*truck, path, {0.0f, 0.0f, -1.5f});
            int inside = 0;
            const bool withTruck = mode == CameraMode::ThirdPerson || mode == CameraMode::Fixed;
            int frame = 0;
            auto check = [&] {
                if (frame++ == 0) return;  // the view is placed for this set-up by the first frame
                const glm::vec3 eye = camera->gameObject().Position();
                if (InsideMeshes(trailer, nullptr, eye, 0.2f) ||
                    (withTruck && InsideMeshes(*truck, &trailer, eye, 0.2f))) {
                    ++inside;
                }
            };
            RunFor(1.5f, [&] {
                c.input.throttle = c.SpeedKmh() > -3.0f ? -0.3f : 0.0f;  // backing, slowly
                check();
            });
            Hitch(*truck, trailer);
            hitched = true;
            camera->AdjustCameraForTrailer();
            c.input.throttle = 0.0f;
            RunFor(3.0f, [&] { check(); });
            // Off, and round at full lock.
            RunFor(14.0f, [&] {
                c.input.throttle = std::clamp((12.0f - c.SpeedKmh()) * 0.2f, 0.0f, 1.0f);
                c.input.steer = c.SpeedKmh() > 4.0f ? 1.0f : 0.0f;
                check();
            });
            EXPECT_EQ(inside, 0) << "frames with the view inside the rig";
            Detach(trailer);
        }
    }
    camera->SetMode(CameraMode::ThirdPerson);
    VehicleKitHooks::Of(engine).isTrailerAttached = nullptr;
}

}  // namespace
}  // namespace hh::test
