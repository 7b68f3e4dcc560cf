/*
 * Checks the behaviours that InstallGameKitBehaviours adds to the vehicle kit: who may drive a
 * truck when its controller is enabled, which view the follow camera takes, and what the detach
 * key does. The game's side of each answer comes from process-wide state such as GameManager and
 * KitSettings, so a test sets those flags before the call that reads them. Results are read back
 * from the components and from VehicleControls.
 */
#include "game/gameplay/game_kit_behaviours.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/headless_input.h"
#include "game/gameplay/trailer_connector.h"
#include "game/state/game_manager.h"
#include "vehiclekit/follow_camera.h"
#include "vehiclekit/kit_settings.h"
#include "vehiclekit/vehicle_controller.h"
#include "vehiclekit/vehicle_controls.h"
#include "tests/core/engine_fixture.h"
#include "vehiclekit/vehicle_kit_hooks.h"

namespace hh {
namespace {

class GameKitBehavioursTest : public test::SceneWithClock {
protected:
    GameKitBehavioursTest() {
        // Installed before any truck exists, because the tests read a controller's state straight
        // after adding it, with no frame in between.
        InstallGameKitBehaviours(engine);
    }

    // A truck as a template builds it: the controller's settings first, then it wakes.
    VehicleController& SpawnTruck(bool templateAccepts) {
        GameObject& go = engine.ActiveScene().CreateObject("Voltrak1(Clone)");
        return go.AddComponent<VehicleController>([&](VehicleController& c) { c.acceptsPlayerInput = templateAccepts; });
    }
};

TEST_F(GameKitBehavioursTest, ControllerEnabledDuringGameplayTakesThePlayersControls) {
    // The three flags of the first row are inputs, the last two are what the truck must end up
    // with.
    struct Case {
        const char* what;
        bool isGamePlay, touchControls, templateAccepts;
        bool accepts, registered;
    };
    // Touch controls decide only the registration: the second row still accepts input without it.
    // Outside gameplay the template's own value stands, so the last row accepts input yet is not
    // registered.
    const Case cases[] = {
        {"gameplay", true, true, false, true, true},
        {"gameplay without touch controls", true, false, false, true, false},
        {"garage display truck", false, true, false, false, false},
        {"garage truck whose template drives itself", false, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameManager::Instance().isGamePlay = c.isGamePlay;
        KitSettings::Instance().touchControls = c.touchControls;
        VehicleController& truck = SpawnTruck(c.templateAccepts);
        EXPECT_EQ(truck.acceptsPlayerInput, c.accepts);
        EXPECT_EQ(VehicleControls::Registered() == &truck, c.registered);
        engine.Destroy(truck.gameObject());
        // The frame lets the destruction finish before the next row spawns its truck.
        StepFrames(1);
    }
}

TEST_F(GameKitBehavioursTest, ReEnabledInGameplayRegistersAgain) {
    GameManager::Instance().isGamePlay = false;
    VehicleController& truck = SpawnTruck(false);
    EXPECT_FALSE(truck.acceptsPlayerInput);
    truck.gameObject().SetActive(false);
    // Switched while the truck is inactive, so it is the re-enabling that has to pick up the new
    // value.
    GameManager::Instance().isGamePlay = true;
    truck.gameObject().SetActive(true);
    EXPECT_TRUE(truck.acceptsPlayerInput);
    EXPECT_EQ(VehicleControls::Registered(), &truck);
}

TEST_F(GameKitBehavioursTest, CameraTrailerViewsFollowTheSharedHitchState) {
    GameObject& truck = engine.ActiveScene().CreateObject("Truck");
    auto& camera = engine.ActiveScene().CreateObject("Main Camera").AddComponent<FollowCamera>();
    camera.SetTarget(&truck);

    GameManager::Instance().isTrailerAttach = true;
    camera.AdjustCameraForTrailer();
    EXPECT_FLOAT_EQ(camera.distance, 13.0f);
    EXPECT_FLOAT_EQ(camera.height, 5.0f);

    GameManager::Instance().isTrailerAttach = false;
    camera.CycleMode();  // hood
    // With the hood step above, four steps go once round the modes. Back in third person with
    // nothing hitched, the 13 and 5 of the trailer view must have given way to the defaults.
    for (int i = 0; i < 3; ++i) camera.CycleMode();  // wheel, fixed, third-person
    EXPECT_FLOAT_EQ(camera.distance, camera.defaultDistance);
    EXPECT_FLOAT_EQ(camera.height, camera.defaultHeight);
}

}  // namespace
}  // namespace hh

namespace hh {
namespace {

// The detach key of the on-screen controls reaches the truck's hitch: the trailer is
// released and the camera returns to its solo view.
TEST_F(GameKitBehavioursTest, DetachControlUncouplesThroughTheScenesHitch) {
    auto& input = engine.AddSystem<HeadlessInput>();
    GameObject& truck = engine.ActiveScene().CreateObject("Truck");
    truck.CreateChild(TrailerConnector::kObjectName).AddComponent<TrailerConnector>();
    GameObject& trailer = engine.ActiveScene().CreateObject("BoxTrailer(Clone)");
    trailer.CreateChild("RewardLabel");
    // The hitched state is put together by hand, without a trigger event: the parent, the
    // connector's handle and the shared flag must all agree.
    trailer.SetParent(&truck, true);
    truck.GetComponentInChildren<TrailerConnector>()->trailer = Handle<GameObject>(trailer);
    auto& camera = engine.ActiveScene().CreateObject("Main Camera").AddComponent<FollowCamera>();
    camera.SetTarget(&truck);
    engine.ActiveScene().CreateObject("VehicleControls").AddComponent<VehicleControls>();
    GameManager::Instance().isTrailerAttach = true;
    camera.AdjustCameraForTrailer();
    ASSERT_FLOAT_EQ(camera.distance, 13.0f);

    input.TapKey(Key::T);
    // The tapped key is acted on during a frame, so nothing has changed until this step.
    StepFrames(1);

    EXPECT_FALSE(GameManager::Instance().isTrailerAttach);
    EXPECT_EQ(trailer.Parent(), nullptr);
    EXPECT_FLOAT_EQ(camera.distance, camera.defaultDistance);
}

}  // namespace
}  // namespace hh
