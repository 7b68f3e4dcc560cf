// The town holds the truck in, and a truck in trouble gets out of it without ending
// the mission; when a mission does fail, the panel says why.

#include "play_scene.h"

#include <cstring>
#include <optional>

#include "engine/input/headless_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/store/localization.h"
#include "engine/ui/text.h"
#include "game/dialogs/mission_failed_dialog.h"
#include "game/gameplay/parking_point.h"
#include "game/scenes/ambience_layout.h"
#include "game/scenes/driving_aids_layout.h"
#include "game/world/city_map.h"
#include "game/world/town_plan.h"
#include "game/scenes/town_edge.h"

namespace hh::test {
namespace {

using Town = PlayScene;

// Flat out at each edge of the town: the wall stops the truck, which stays inside and
// on its wheels, and pressing on against it is soon offered a reset.
TEST_F(Town, NoEdgeLetsTheTruckOutAndPressingOnAgainstOneOffersAReset) {
    struct Case {
        const char* side;
        glm::vec3 start;
        float yaw;
    };
    const float in = kTownEdge - 60.0f;
    const Case cases[] = {
        {"north", {0.0f, 0.0f, in}, 0.0f},
        {"south", {30.0f, 0.0f, -in}, 180.0f},
        {"west", {-in, 0.0f, 20.0f}, 270.0f},
        {"east, beyond the lake", {in, 0.0f, 300.0f}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        Load();
        PlaceTruck(c.start, c.yaw);
        Controls().Press(VehicleControl::Accelerator);
        StepSeconds(16.0);
        const glm::vec3 p = Truck().Position();
        EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), kTownEdge - 1.0f);
        EXPECT_GT(p.y, -0.5f);
        EXPECT_GT(Truck().Up().y, 0.9f) << "climbed or tipped over the wall";
        EXPECT_FALSE(Shown(Handler().missionFailedDialog));
        StepSeconds(10.0);
        EXPECT_TRUE(Recovery().ResetOffered()) << "stuck against the wall with the pedal down";
        Controls().Release(VehicleControl::Accelerator);
    }
}

// Waiting at a red light on the hand brake is not being stuck: no reset is offered
// however long it lasts.
TEST_F(Town, HoldingTheHandBrakeAtAStandstillOffersNoReset) {
    Load();
    Controls().Press(VehicleControl::Accelerator);
    StepSeconds(3.0);
    Controls().Release(VehicleControl::Accelerator);
    Controls().Press(VehicleControl::Brake);  // braked to a stop
    StepSeconds(1.5);
    Controls().Press(VehicleControl::HandBrake);  // and held there
    Controls().Release(VehicleControl::Brake);
    StepSeconds(20.0);
    EXPECT_LT(glm::length(Truck().GetComponent<RigidBody>()->Velocity()), 0.3f);
    EXPECT_FALSE(Recovery().ResetOffered());
    Controls().Release(VehicleControl::HandBrake);
}

// The accelerator held on into the completed panel does not drive the truck on behind
// it; once the panel is gone the pedals drive again.
TEST_F(Town, TheCompletedPanelHoldsTheTruckUntilItCloses) {
    Load();
    StepSeconds(1.0);
    auto speed = [&] { return glm::length(Truck().GetComponent<RigidBody>()->Velocity()); };
    Handler().missionCompleteDialog->SetActive(true);
    Controls().Press(VehicleControl::Accelerator);
    StepSeconds(3.0);
    EXPECT_LT(speed(), 0.3f);
    Handler().missionCompleteDialog->SetActive(false);
    StepSeconds(3.0);
    EXPECT_GT(speed(), 2.0f);
    Controls().Release(VehicleControl::Accelerator);
}

// On its roof for three seconds, the truck is offered a reset; the reset stands it on
// the nearest lane facing along it, with the countdown still running.
TEST_F(Town, AFlippedTruckIsOfferedAResetThatPutsItOnALane) {
    Load();
    GameObject& trailer = Trailer(0);
    PlaceBefore(trailer, {0.0f, 0.0f, 0.3f});
    StepSeconds(0.5);
    ASSERT_TRUE(Hitched());
    const glm::vec3 where(130.0f, 0.0f, 75.0f);  // inside a block, off the roads
    Truck().SetPositionAndRotation(where + glm::vec3(0.0f, 1.5f, 0.0f),
                                   glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
    StepSeconds(2.5);
    EXPECT_FALSE(Recovery().ResetOffered());
    EXPECT_FALSE(Hud().ResetShown());
    StepSeconds(1.0);
    EXPECT_TRUE(Recovery().ResetOffered());
    EXPECT_TRUE(Hud().ResetShown());

    Recovery().ResetTruck();
    StepSeconds(2.0);
    glm::vec3 lane, along;
    NearestRoadLane(Truck().Position(), Truck().Forward(), lane, along);
    EXPECT_LT(glm::distance(glm::vec2(Truck().Position().x, Truck().Position().z), glm::vec2(lane.x, lane.z)), 0.5f);
    EXPECT_GT(glm::dot(Truck().Forward(), along), 0.99f);
    EXPECT_GT(Truck().Up().y, 0.99f);
    EXPECT_FALSE(Recovery().ResetOffered());
    // The trailer comes along, straight behind, still hitched; the countdown runs on.
    EXPECT_TRUE(Hitched());
    EXPECT_LT(glm::distance(trailer.Position(), Connector().Position()), 0.1f);
    EXPECT_GT(glm::dot(trailer.Forward(), Truck().Forward()), 0.99f);
    EXPECT_TRUE(Handler().CountdownRunning());
    // Set down facing along the route to the delivery zone: the way a rig drives from
    // here, facing so, is the shortest there is from here, with no turn round in it.
    GameObject& zone = *engine.Find(ParkingPoint::kObjectName);
    const TownPlan plan = MakeTownPlan();
    const glm::vec2 at(Truck().Position().x, Truck().Position().z), to(zone.Position().x, zone.Position().z);
    const glm::vec2 facing(Truck().Forward().x, Truck().Forward().z), arrival(zone.Forward().x, zone.Forward().z);
    const auto anyWay = ShortestRoadRoute(plan, at, to, std::nullopt, arrival);
    const auto asFacing = ShortestRoadRoute(plan, at, to, glm::normalize(facing), arrival);
    const auto turnedRound = ShortestRoadRoute(plan, at, to, -glm::normalize(facing), arrival);
    ASSERT_TRUE(anyWay && asFacing && turnedRound);
    EXPECT_LT(asFacing->length, anyWay->length + 1.0f);
    EXPECT_LE(asFacing->length, turnedRound->length);
}

// Cars stand on the lane spot nearest to a truck in trouble, nose to tail: the reset
// sets the rig down further along the lane, clear of every one of them, and it drives
// off. Alone and with a trailer hitched.
TEST_F(Town, AResetAmongParkedCarsSetsTheRigDownClearOfThemFreeToDrive) {
    for (const bool towing : {false, true}) {
        SCOPED_TRACE(towing ? "with a trailer" : "truck alone");
        Load();
        if (towing) {
            PlaceBefore(Trailer(0), {0.0f, 0.0f, 0.3f});
            StepSeconds(0.5);
            ASSERT_TRUE(Hitched());
        }
        const glm::vec3 where(130.0f, 0.0f, 75.0f);  // inside a block, off the roads
        glm::vec3 lane, along;
        NearestRoadLane(where, glm::vec3(0.0f, 0.0f, 1.0f), lane, along);
        // Five cars along the lane about the spot, both ways: 30 m of it taken.
        std::vector<GameObject*> cars;
        for (int i = -2; i <= 2; ++i) {
            GameObject& car = engine.ActiveScene().CreateObject("ParkedCar");
            car.SetPositionAndRotation(lane + along * (6.0f * float(i)),
                                       glm::angleAxis(std::atan2(along.x, along.z), glm::vec3(0, 1, 0)));
            car.AddComponent<RigidBody>([](RigidBody& rb) {
                rb.isKinematic = true;
                rb.useGravity = false;
                rb.mass = 1200.0f;
            });
            car.AddComponent<BoxCollider>([](BoxCollider& b) {
                b.size = {1.9f, 1.5f, 4.4f};
                b.center = {0.0f, 0.75f, 0.0f};
            });
            cars.push_back(&car);
        }
        Truck().SetPositionAndRotation(where + glm::vec3(0.0f, 1.5f, 0.0f),
                                       glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
        StepSeconds(0.5);
        Recovery().ResetTruck();
        StepSeconds(1.5);
        const glm::vec2 at(Truck().Position().x, Truck().Position().z);
        const glm::vec2 way = glm::normalize(glm::vec2(Truck().Forward().x, Truck().Forward().z));
        for (const GameObject* car : cars) {
            const glm::vec2 rel = glm::vec2(car->Position().x, car->Position().z) - at;
            const float ahead = glm::dot(rel, way), aside = std::abs(rel.x * way.y - rel.y * way.x);
            const float rear = towing ? 22.0f : 7.0f;  // m behind the truck's origin the rig reaches
            EXPECT_TRUE(aside > 2.5f || ahead > 7.0f || ahead < -rear)
                << "a car " << ahead << " m ahead, " << aside << " m aside of the reset rig";
        }
        // On the road of the lane spot nearest the truck (in its lane either way), not
        // on another road: its centre line is one lane's offset from either lane.
        const glm::vec2 off = at - glm::vec2(lane.x, lane.z);
        const float fromLane = std::abs(off.x * along.z - off.y * along.x);
        EXPECT_LT(std::abs(fromLane - city::kDriveLane), city::kDriveLane + 0.5f) << fromLane << " m aside";
        EXPECT_GT(std::abs(glm::dot(way, glm::vec2(along.x, along.z))), 0.99f) << "along another road";
        EXPECT_TRUE(!towing || Hitched());
        EXPECT_GT(Truck().Up().y, 0.99f);
        // Free to drive: straight on along the lane.
        Hold(VehicleControl::Accelerator, 4.0);
        EXPECT_GT(glm::distance(glm::vec2(Truck().Position().x, Truck().Position().z), at), 6.0f);
        EXPECT_GT(Truck().Up().y, 0.95f);
    }
}

// Each road that ends in a T towards the lake: a rig carrying on across the junction,
// flat out or coasting, alone and towing, meets the guard rail on the grass and stays
// out of the water; the mission goes on. Off the water's far side, with no road
// ending there, the lake still ends the mission.
TEST_F(Town, TheGuardRailKeepsARigThroughATFromTheLake) {
    const city::Area lake = city::LakeArea();
    struct Case {
        const char* what;
        bool towing;
        bool flatOut;  // or let go at 60 km/h before the junction
    };
    for (const float z : {-120.0f, 0.0f, 120.0f})
        for (const Case& c : {Case{"flat out", false, true}, Case{"coasting", false, false},
                              Case{"towing, flat out", true, true}}) {
            SCOPED_TRACE(std::string(c.what) + " along z = " + std::to_string(int(z)));
            Load();
            if (c.towing) {
                PlaceBefore(Trailer(0), {0.0f, 0.0f, 0.3f});
                StepSeconds(0.5);
                ASSERT_TRUE(Hitched());
            }
            // On the east-bound lane, a block short of the east road's T.
            const glm::vec3 at(140.0f, 0.0f, z - city::kDriveLane);
            if (c.towing) {
                GameObject& trailer = Trailer(0);
                const glm::quat inv = glm::inverse(Truck().Rotation());
                const glm::vec3 rel = inv * (trailer.Position() - Truck().Position());
                const glm::quat relTurn = inv * trailer.Rotation();
                PlaceTruck(at, 90.0f);
                trailer.SetPositionAndRotation(Truck().Position() + Truck().Rotation() * rel, Truck().Rotation() * relTurn);
                trailer.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
            } else {
                PlaceTruck(at, 90.0f);
            }
            StepSeconds(0.5);
            Controls().Press(VehicleControl::Accelerator);
            float furthest = 0.0f;
            for (int i = 0; i < 300; ++i) {  // 30 s
                StepSeconds(0.1);
                if (!c.flatOut && Controller().SpeedKmh() > 60.0f) Controls().Release(VehicleControl::Accelerator);
                furthest = std::max(furthest, Truck().Position().x);
            }
            Controls().Release(VehicleControl::Accelerator);
            EXPECT_GT(furthest, city::NodePosition(city::NodeIndex(city::kGridSize - 1, 2)).x + 20.0f)
                << "never crossed the junction";
            EXPECT_LT(furthest, lake.min.x - 1.0f);
            EXPECT_FALSE(Shown(Handler().missionFailedDialog)) << "in the water";
            EXPECT_GT(Truck().Up().y, 0.9f);
        }
    // The lake's north shore has no rail: a truck driven off it is in the water.
    Load();
    PlaceTruck({0.5f * (lake.min.x + lake.max.x), 0.0f, lake.max.y + 12.0f}, 180.0f);
    Controls().Press(VehicleControl::Accelerator);
    StepSeconds(10.0);
    Controls().Release(VehicleControl::Accelerator);
    EXPECT_TRUE(Shown(Handler().missionFailedDialog));
}

// Pressing on against a wall, the truck is soon offered the reset, in the words of the
// controls last used; the pad's Y button takes it as R does.
TEST_F(Town, TheResetPromptSpeaksOfTheControlsInUseAndThePadsYResets) {
    Load();
    auto& input = *static_cast<HeadlessInput*>(engine.GetSystem<Input>());
    PlaceTruck({0.0f, 0.0f, kTownEdge - 12.0f}, 0.0f);
    Controls().Press(VehicleControl::Accelerator);
    for (int i = 0; i < 30 * 10 && !Recovery().ResetOffered(); ++i) StepSeconds(0.1);
    ASSERT_TRUE(Recovery().ResetOffered());
    struct Case {
        const char* device;
        std::function<void()> use;
        const char* reads;
    };
    const Case cases[] = {
        {"pad", [&] { input.PressButton(GamepadButton::RightStick); }, "Press Y to reset"},
        {"touch", [&] { input.FingerDown(1, {40.0f, 400.0f}); }, "Stuck? Tap here to reset"},
        {"keys", [&] { input.TapKey(Key::Other); }, "Press R to reset"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        c.use();
        StepSeconds(0.1);
        input.ReleaseButton(GamepadButton::RightStick);
        input.FingerUp(1, {40.0f, 400.0f});
        StepSeconds(0.1);
        EXPECT_TRUE(Hud().ResetShown());
        EXPECT_EQ(Hud().ResetPrompt(), c.reads);
    }
    Controls().Release(VehicleControl::Accelerator);
    input.PressButton(GamepadButton::North);
    StepSeconds(0.1);
    input.ReleaseButton(GamepadButton::North);
    EXPECT_FALSE(Recovery().ResetOffered());
    EXPECT_LT(Truck().Position().z, kTownEdge - 15.0f) << "not set back on a lane";
}

// Each way a mission fails is named on the failed panel, in both languages.
// The fuel gauge at the start of a level says what its "0/100" counts: fuel bought,
// not what is left in the tank.
TEST_F(Town, TheFuelGaugeSaysItCountsTheFuelBoughtInBothLanguages) {
    struct Case {
        const char* language;
        const char* caption;
    };
    for (const Case& c : {Case{"English", "Fuel bought"}, Case{"Chinese", "已购燃油"}}) {
        SCOPED_TRACE(c.language);
        Load(c.language);
        GameObject* gauge = engine.Find("FuelGauge");
        ASSERT_NE(gauge, nullptr);
        EXPECT_EQ(gauge->FindChild("Caption")->GetComponent<Text>()->text, c.caption);
        EXPECT_EQ(gauge->FindChild("Amount")->GetComponent<Text>()->text, "0/100");
    }
}

TEST_F(Town, TheFailedPanelSaysWhyInBothLanguages) {
    struct Case {
        const char* cause;
        const char* language;
        const char* reads;
        std::function<void(Town&)> fail;
    };
    auto timeUp = [](Town& t) {
        t.Handler().RunCountdownFrom(0, 1);
        t.StepSeconds(2.5);
    };
    auto water = [](Town& t) {
        t.Truck().SetPosition(t.engine.Find("Water")->Position() + glm::vec3(0.0f, 0.5f, 0.0f));
        t.StepSeconds(0.5);
    };
    auto fallen = [](Town& t) {
        t.Truck().SetPosition(glm::vec3(0.0f, -40.0f, 0.0f));
        t.StepSeconds(0.2);
    };
    const Case cases[] = {
        {"time", "English", "Time is up", timeUp},
        {"time", "Chinese", "时间到了", timeUp},
        {"water", "English", "The truck went into the water", water},
        {"water", "Chinese", "卡车掉进了水里", water},
        {"off the world", "English", "The truck left the road", fallen},
        {"off the world", "Chinese", "卡车驶离了道路", fallen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cause) + " in " + c.language);
        Load(c.language);
        c.fail(*this);
        ASSERT_TRUE(Shown(Handler().missionFailedDialog));
        auto* dialog = Handler().missionFailedDialog->GetComponent<MissionFailedDialog>();
        EXPECT_EQ(dialog->reasonText->text, c.reads);
        if (std::string(c.cause) == "time") {
            EXPECT_EQ(Handler().mission_time_text->text, "00:00");
        }
    }
}

// Out of time, the failed panel says how far the hitched trailer stood from the bay, or
// that none was hitched, in the interface language.
TEST_F(Town, OutOfTimeThePanelSaysHowFarTheTrailerWasFromTheBay) {
    struct Case {
        const char* language;
        bool hitch;
        const char* before;  // the line up to the metres (all of it when nothing was hitched)
        const char* after;
    };
    const Case cases[] = {
        {"English", false, "No trailer was hitched", ""},
        {"Chinese", false, "还没有挂上挂车", ""},
        {"English", true, "The trailer was ", " m from the bay"},
        {"Chinese", true, "挂车离停车区还有 ", " 米"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.hitch ? ", hitched" : ", nothing hitched"));
        Load(c.language);
        if (c.hitch) {
            PlaceBefore(Trailer(0), {0.0f, 0.0f, 0.3f});
            StepSeconds(0.5);
            ASSERT_TRUE(Hitched());
        }
        Handler().RunCountdownFrom(0, 1);
        StepSeconds(2.5);
        ASSERT_TRUE(Shown(Handler().missionFailedDialog));
        const std::string line = Handler().missionFailedDialog->GetComponent<MissionFailedDialog>()->detailText->text;
        if (!c.hitch) {
            EXPECT_EQ(line, c.before);
            continue;
        }
        ASSERT_EQ(line.rfind(c.before, 0), 0u) << line;
        ASSERT_GT(line.size(), std::string(c.before).size() + std::string(c.after).size());
        const std::string number = line.substr(std::strlen(c.before), line.size() - std::strlen(c.before) - std::strlen(c.after));
        EXPECT_EQ(line.substr(line.size() - std::strlen(c.after)), c.after);
        // The trailer stood at its start point: as far from the bay as the crow flies,
        // less the half lengths of the two.
        GameObject& zone = *engine.Find(ParkingPoint::kObjectName);
        const float straight = glm::distance(glm::vec2(zone.Position().x, zone.Position().z),
                                             glm::vec2(Trailer(0).Position().x, Trailer(0).Position().z));
        const int metres = std::stoi(number);
        EXPECT_GT(metres, straight - 20.0f);
        EXPECT_LT(metres, straight + 1.0f);
    }
}

// The three ways the line can read, rounded up to whole metres.
TEST_F(Town, TheTimeUpLineReadsTheMetresOnTheBayOrNothingHitched) {
    struct Case {
        std::optional<float> metres;
        const char* reads;
    };
    const Case cases[] = {
        {std::nullopt, "No trailer was hitched"},
        {0.0f, "The trailer was on the bay, not yet for 3 seconds"},
        {0.4f, "The trailer was 1 m from the bay"},
        {12.3f, "The trailer was 13 m from the bay"},
    };
    Load("English");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reads);
        EXPECT_EQ(MissionFailedDialog::TimeUpDetail(c.metres), c.reads);
    }
}

}  // namespace
}  // namespace hh::test
