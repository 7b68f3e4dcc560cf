// Backing onto a trailer in the town: the hitch's window, the guide that shows it, the
// beacons over the kingpins and the view that shows both ends of the hitch.

#include "play_scene.h"

#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/gameplay/parking_point.h"
#include "game/maps/large_map.h"
#include "game/gameplay/hitch_window.h"

namespace hh::test {
namespace {

using Hitching = PlayScene;

// `metres` out from the kingpin along a truck turned `degrees` from the trailer, in the
// trailer's frame.
glm::vec3 Along(float degrees, float metres) {
    return {metres * std::sin(glm::radians(degrees)), 0.0f, metres * std::cos(glm::radians(degrees))};
}

// The connector catches a kingpin within 0.8 m with the trailer within 35 degrees of
// the truck (the fifth wheel's throat guides a kingpin in at an angle), and no further; a kingpin that came in too askew hitches once the truck
// has been straightened over it.
TEST_F(Hitching, CatchesWithinPointEightMetresAndThirtyFiveDegreesAndRefusesBeyond) {
    struct Case {
        const char* name;
        glm::vec3 offset;  // connector from the kingpin, trailer frame
        float yaw;         // degrees, truck against trailer
        bool hitches;
    };
    const Case cases[] = {
        {"0.75 m across, straight", {0.75f, 0.0f, 0.0f}, 0.0f, true},
        {"0.5 m across and 0.55 m short, 33 degrees", {0.5f, 0.0f, 0.55f}, 33.0f, true},
        {"0.9 m across", {0.9f, 0.0f, 0.0f}, 0.0f, false},
        {"0.9 m short", {0.0f, 0.0f, 0.9f}, 0.0f, false},
        {"on the kingpin, 40 degrees", {0.0f, 0.0f, 0.2f}, 40.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        GameObject& trailer = Trailer(0);
        PlaceBefore(trailer, {0.0f, 0.0f, 6.0f}, c.yaw);  // clear of it first
        StepSeconds(0.3);
        ASSERT_FALSE(Hitched());
        PlaceBefore(trailer, c.offset, c.yaw);
        StepSeconds(0.5);
        EXPECT_EQ(Hitched(), c.hitches);
        if (!c.hitches && c.yaw > kHitchCatchAngle) {
            // Straightened up over the kingpin, still inside the trigger: it couples.
            PlaceBefore(trailer, c.offset, 0.0f);
            StepSeconds(0.5);
            EXPECT_TRUE(Hitched()) << "the waiting kingpin did not hitch once lined up";
        }
    }
}

// The guide is green exactly where backing straight couples: within 0.8 m across and
// 35 degrees; it shows within 15 m of a waiting trailer only, under the beacons that
// stand over every waiting kingpin until a trailer is hitched.
TEST_F(Hitching, GuideTurnsGreenExactlyInsideTheCatchWindow) {
    Load();
    GameObject& trailer = Trailer(0);
    EXPECT_EQ(Aids().BeaconsShown(), 3);
    EXPECT_TRUE(Aids().ZoneColumnShown());
    struct Case {
        const char* name;
        glm::vec3 offset;
        float yaw;
        bool shown, green;
    };
    const Case cases[] = {
        {"5 m ahead, 0.7 across", {0.7f, 0.0f, 5.0f}, 0.0f, true, true},
        {"5 m ahead, 0.9 across", {0.9f, 0.0f, 5.0f}, 0.0f, true, false},
        // Turned, with the truck's own centre line through the kingpin.
        {"5 m ahead, 33 degrees", Along(33.0f, 5.0f), 33.0f, true, true},
        {"5 m ahead, 38 degrees", Along(38.0f, 5.0f), 38.0f, true, false},
        {"5 m ahead, 12 degrees, pointing past it", {0.0f, 0.0f, 5.0f}, 12.0f, true, false},
        {"12 m ahead, straight", {0.0f, 0.0f, 12.0f}, 0.0f, true, true},
        {"beside it, the kingpin ahead of the connector", {3.0f, 0.0f, -2.0f}, 0.0f, true, false},
        {"20 m ahead", {0.0f, 0.0f, 20.0f}, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlaceBefore(trailer, c.offset, c.yaw);
        StepSeconds(2.0 * kFrame);
        EXPECT_EQ(Aids().GuideShown(), c.shown);
        EXPECT_EQ(Aids().GuideGreen(), c.green);
    }
    PlaceBefore(trailer, {0.0f, 0.0f, 0.3f});
    StepSeconds(0.5);
    ASSERT_TRUE(Hitched());
    EXPECT_EQ(Aids().BeaconsShown(), 0);
    EXPECT_FALSE(Aids().GuideShown());
    EXPECT_TRUE(Aids().ZoneColumnShown());
}

// Reversing towards a trailer brings the hitch view; driving on gives the usual view
// back. A hitch shows the banner and the goal arrow turns to the delivery zone.
// Down brakes the truck to a stop and holds it there a moment with the view looking
// ahead; held on, it reverses after about a second at a standstill, and the view turns
// round only once the truck has really been rolling backwards for half a second. A
// fresh press at a standstill reverses too. The view from the cab follows the same rule.
TEST_F(Hitching, DownHeldThroughAStopReversesAfterASecondAndTheViewWaitsForRealBacking) {
    for (const bool pressedAgain : {false, true})
    for (CameraMode mode : {CameraMode::ThirdPerson, CameraMode::Hood}) {
        SCOPED_TRACE(mode == CameraMode::Hood ? "hood view" : "follow view");
        SCOPED_TRACE(pressedAgain ? "let go and pressed again" : "held through");
        Load();
        Camera().SetMode(mode);
        StepSeconds(0.5);
        Hold(VehicleControl::Accelerator, 4.0);
        ASSERT_GT(Controller().SpeedKmh(), 8.0f);
        Controls().Press(VehicleControl::Brake);
        // Braking to a stop, then a moment at a standstill: no rolling back yet.
        float still = 0.0f;
        for (int i = 0; i < 100 && still < 0.8f; ++i) {
            StepSeconds(0.05);
            if (std::abs(Controller().Speed()) < 0.3f) still += 0.05f;
            EXPECT_FALSE(Camera().InHitchView()) << "at " << i * 0.05 << " s";
            EXPECT_GT(Controller().Speed(), -0.05f) << "rolled back at " << i * 0.05 << " s";
        }
        ASSERT_GE(still, 0.8f) << "never came to a stop";
        if (pressedAgain) {
            Controls().Release(VehicleControl::Brake);
            StepSeconds(0.3);
            Controls().Press(VehicleControl::Brake);
        }
        float backing = 0.0f;
        for (int i = 0; i < 80 && !Camera().HitchViewWanted(); ++i) {
            StepSeconds(0.05);
            if (Controller().Speed() < -0.3f) backing += 0.05f;
        }
        EXPECT_TRUE(Camera().HitchViewWanted());
        EXPECT_GE(backing, 0.45f);
        EXPECT_LT(Controller().Speed(), -0.3f);
        StepSeconds(1.0);
        Controls().Release(VehicleControl::Brake);
        EXPECT_TRUE(Camera().InHitchView());
        EXPECT_LT(glm::dot(Camera().gameObject().Forward(), Truck().Forward()), -0.5f);  // looking back
        // Driving on turns the view forwards again.
        Hold(VehicleControl::Accelerator, 3.0);
        EXPECT_FALSE(Camera().InHitchView());
        EXPECT_GT(glm::dot(Camera().gameObject().Forward(), Truck().Forward()), 0.8f);
        EXPECT_EQ(Camera().Mode(), mode);
    }
}

// Backing a hitched trailer, the view from the cab looks back along the trailer.
TEST_F(Hitching, HoodViewWatchesTheTrailerWhileBackingIt) {
    Load();
    PlaceBefore(Trailer(0), {0.0f, 0.0f, 0.3f});
    StepSeconds(0.5);
    ASSERT_TRUE(Hitched());
    Camera().SetMode(CameraMode::Hood);
    Hold(VehicleControl::Accelerator, 2.0);
    EXPECT_FALSE(Camera().InHitchView());
    Hold(VehicleControl::Brake, 1.5);  // to a stop
    StepSeconds(0.3);
    Hold(VehicleControl::Brake, 3.0);  // and back
    ASSERT_LT(Controller().Speed(), -0.3f);
    EXPECT_TRUE(Camera().InHitchView());
    // The trailer's deck from a few metres back to its tail is in the picture.
    const GameObject& view = Camera().gameObject();
    const float halfView = glm::radians(0.5f * Camera().hitchViewFieldOfView);
    const GameObject& trailer = Trailer(0);
    for (float back : {3.0f, 6.0f, 10.0f}) {
        const glm::vec3 p = trailer.Position() - trailer.Forward() * back;
        EXPECT_LT(std::acos(glm::dot(view.Forward(), glm::normalize(p - view.Position()))), halfView) << back;
    }
}

TEST_F(Hitching, ReversingBringsTheHitchViewAndAHitchIsAnnounced) {
    Load();
    GameObject& trailer = Trailer(0);
    PlaceBefore(trailer, {0.0f, 0.0f, 10.0f});
    StepSeconds(0.5);
    EXPECT_FALSE(Camera().InHitchView());
    Hold(VehicleControl::Brake, 2.5);  // from a standstill the brake pedal reverses
    EXPECT_LT(Controller().Speed(), -0.5f);
    EXPECT_TRUE(Camera().InHitchView());
    EXPECT_EQ(Hud().GearShown(), "R");
    // The trailer behind shows at the top of the screen: the countdown and the goal fade.
    const Text& countdown = *Handler().mission_time_text;
    EXPECT_LT(countdown.EffectiveAlpha(), 0.3f);
    EXPECT_LT(Hud().TopBoxesAlpha(), 0.3f);
    Hold(VehicleControl::Accelerator, 3.0);
    EXPECT_GT(Controller().Speed(), 0.5f);
    EXPECT_FALSE(Camera().InHitchView());
    EXPECT_EQ(Hud().GearShown(), "D");
    EXPECT_FLOAT_EQ(countdown.EffectiveAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(Hud().TopBoxesAlpha(), 1.0f);
    EXPECT_NE(Hud().SpeedShown(), "0");

    EXPECT_FALSE(Hud().BannerShown());
    PlaceBefore(trailer, {0.0f, 0.0f, 0.3f});
    StepSeconds(0.5);
    ASSERT_TRUE(Hitched());
    EXPECT_TRUE(Hud().BannerShown());
    EXPECT_TRUE(Hud().GoalArrowShown());
    StepSeconds(3.0);
    EXPECT_FALSE(Hud().BannerShown());
}

TEST_F(Hitching, GoalArrowPointsToTheSideTheTrailerIsShownOnInEitherView) {
    Load();
    GameObject& trailer = Trailer(0);
    Aids().hitchAssist = false;  // the truck backs straight: the kingpin stays to one side
    PlaceBefore(trailer, {7.0f, 0.0f, 9.0f});  // behind the truck, well to one side
    StepSeconds(0.5);
    // + when the kingpin is on the truck's right.
    auto side = [&] {
        const glm::vec3 f = Truck().Forward();
        const glm::vec3 d = trailer.FindChild("HitchPoint")->Position() - Truck().Position();
        return f.z * d.x - f.x * d.z;
    };
    ASSERT_GT(std::abs(side()), 1.0f);
    ASSERT_FALSE(Camera().InHitchView());
    EXPECT_GT(Hud().GoalArrowAngle() * side(), 0.0f);
    // The hitch view is mirrored, so the kingpin is drawn on the same side as the arrow.
    Hold(VehicleControl::Brake, 1.5);
    StepSeconds(1.0);
    ASSERT_TRUE(Camera().InHitchView());
    ASSERT_GT(std::abs(side()), 1.0f);
    EXPECT_GT(Hud().GoalArrowAngle() * side(), 0.0f);
}

// A goal a short way behind the truck on its road reads as its real distance, and the
// arrow points back at it, rather than round a loop of blocks; the town map shows the
// same way, metre for metre. Before a hitch a trailer behind, then towing the bay behind.
TEST_F(Hitching, AGoalJustBehindOnTheRoadReadsItsDistanceAndTheMapAgrees) {
    struct Case {
        const char* what;
        bool towing;
        float behind;  // m along the goal's way from the goal to the truck's connector
    };
    const Case cases[] = {
        {"a trailer 50 m behind", false, 50.0f},
        {"a trailer 70 m behind", false, 70.0f},
        {"the bay 42 m behind", true, 42.0f},
        {"the bay 60 m behind", true, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load();
        GameObject& trailer = Trailer(0);
        GameObject& zone = *engine.Find(ParkingPoint::kObjectName);
        glm::vec3 goal = trailer.FindChild("HitchPoint")->Position();
        glm::vec3 way = trailer.Forward();
        if (c.towing) {
            PlaceBefore(trailer, {0.0f, 0.0f, 0.3f});
            StepSeconds(0.5);
            ASSERT_TRUE(Hitched());
            goal = zone.Position();
            way = zone.Forward();
        }
        way.y = 0.0f;
        way = glm::normalize(way);
        const float yaw = glm::degrees(std::atan2(way.x, way.z));
        const glm::quat facing = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
        PlaceTruck(goal + way * c.behind - facing * kTruckFifthWheel, yaw);
        if (c.towing) {
            trailer.SetPositionAndRotation(Connector().Position(), facing);
            trailer.GetComponent<RigidBody>()->SetVelocity(glm::vec3(0.0f));
        }
        StepSeconds(1.0);
        const std::string shown = engine.Find("GoalDistance")->GetComponent<Text>()->text;
        const int metres = std::stoi(shown);
        EXPECT_GT(metres, c.behind - 15.0f) << shown;
        EXPECT_LT(metres, c.behind + 20.0f) << shown;  // the goal and the truck stand off the road's centre line
        EXPECT_GT(std::abs(Hud().GoalArrowAngle()), 120.0f) << "the arrow points back";
        GameObject* root = engine.Find(LargeMap::kObjectName);
        ASSERT_TRUE(root);
        LargeMap& map = *root->GetComponent<LargeMap>();
        map.ShowMap();
        StepFrames(1);
        ASSERT_TRUE(map.Route());
        EXPECT_NEAR(map.Route()->length, float(metres), 1.0f);
        map.CloseMap();
    }
}

// Backing hands-off from roughly in front of a trailer, the truck steers itself onto the
// kingpin; from far off to the side it does not, and the player's own steering wins.
TEST_F(Hitching, BackingHandsOffFromRoughlyInFrontSteersOntoTheKingpin) {
    struct Case {
        const char* name;
        glm::vec3 offset;  // connector from the kingpin, trailer frame
        float yaw;         // degrees, truck against trailer
        bool steerLeft;    // the player holds the wheel left all the way
        bool hitches;
    };
    const Case cases[] = {
        {"straight behind", {0.0f, 0.0f, 8.0f}, 0.0f, false, true},
        {"1.5 m across, turned 10 degrees away", {1.5f, 0.0f, 8.0f}, -10.0f, false, true},
        {"1.5 m across the other way, turned 10 degrees", {-1.5f, 0.0f, 8.0f}, 10.0f, false, true},
        {"1 m across, turned 10 degrees towards it", {1.0f, 0.0f, 8.0f}, 10.0f, false, true},
        {"passed in the driving lane and stopped 12 m on", {4.5f, 0.0f, 12.0f}, 0.0f, false, true},
        {"the same, 10 m on", {4.5f, 0.0f, 10.0f}, 0.0f, false, true},
        {"the same on the other side, 12 m on", {-4.5f, 0.0f, 12.0f}, 0.0f, false, true},
        // Stopped in the lane beside it, turned 45 degrees out, 9.6 m from the kingpin.
        {"in the lane beside it at 45 degrees", {4.5f, 0.0f, 8.5f}, 45.0f, false, true},
        {"in the lane on its other side at 45 degrees", {-4.5f, 0.0f, 8.5f}, -45.0f, false, true},
        {"beside it at 30 degrees, 7 m on", {4.5f, 0.0f, 7.0f}, 30.0f, false, true},
        // Close in and turned across it: the kingpin comes in at an angle the throat takes.
        {"1 m across and 2 m short, turned 20 degrees towards it", {1.0f, 0.0f, 2.0f}, 20.0f, false, true},
        // Past a trailer standing in the driving lane, in the lane beyond it.
        {"passed in the other lane, 6 m across, and stopped 15 m on", {-6.0f, 0.0f, 15.0f}, 0.0f, false, true},
        {"10 m across: not in front of it", {10.0f, 0.0f, 8.0f}, 0.0f, false, false},
        {"straight behind, the player steering away", {0.0f, 0.0f, 8.0f}, 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        GameObject& trailer = Trailer(0);
        PlaceBefore(trailer, c.offset, c.yaw);
        StepSeconds(0.5);
        Controls().Press(VehicleControl::Brake);  // from a standstill: reverse
        if (c.steerLeft) Controls().Press(VehicleControl::Left);
        for (int i = 0; i < 120 && !Hitched(); ++i) StepSeconds(0.1);
        Controls().Release(VehicleControl::Brake);
        Controls().Release(VehicleControl::Left);
        EXPECT_EQ(Hitched(), c.hitches);
    }
}

// Two trailers parked side by side, a lane apart: backing hands-off, the truck takes the
// one behind it, even when the other stands nearer, and stays on it all the way in.
TEST_F(Hitching, BackingBetweenTwoTrailersTakesTheOneBehindTheTruck) {
    struct Case {
        const char* name;
        glm::vec3 neighbour;  // the second trailer's kingpin, in the first one's frame
        int behind;           // the trailer the truck backs towards (0: the first)
        glm::vec3 offset;     // connector from that trailer's kingpin, its frame
        float yaw;            // degrees, truck against trailer
        bool tapSteering;     // the player taps the wheel as the truck starts back
        int hitched;          // the trailer coupled, -1 none
    };
    const Case cases[] = {
        {"level with each other, straight behind the first", {4.5f, 0.0f, 0.0f}, 0, {0.0f, 0.0f, 8.0f}, 0.0f, false, 0},
        {"level with each other, straight behind the second", {4.5f, 0.0f, 0.0f}, 1, {0.0f, 0.0f, 8.0f}, 0.0f, false, 1},
        {"the neighbour 4 m nearer, the truck a little off", {4.5f, 0.0f, 4.0f}, 0, {0.5f, 0.0f, 8.0f}, 0.0f, false, 0},
        {"the same on the other side, turned a little", {-4.5f, 0.0f, 3.0f}, 0, {-0.8f, 0.0f, 8.0f}, 5.0f, false, 0},
        {"1.5 m across towards the neighbour", {4.5f, 0.0f, 2.0f}, 0, {1.5f, 0.0f, 8.0f}, 0.0f, false, 0},
        // A tap on the wheel takes it over: the truck backs as the player left it.
        {"the same, the player tapping the wheel", {4.5f, 0.0f, 2.0f}, 0, {1.5f, 0.0f, 8.0f}, 0.0f, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load();
        GameObject& first = Trailer(0);
        GameObject& second = Trailer(1);
        const glm::vec3 kingpinToRoot = first.Position() - first.FindChild("HitchPoint")->Position();
        const glm::vec3 kingpin = first.FindChild("HitchPoint")->Position() + first.Rotation() * c.neighbour;
        second.SetPositionAndRotation(kingpin + kingpinToRoot, first.Rotation());
        StepSeconds(0.5);
        PlaceBefore(c.behind == 0 ? first : second, c.offset, c.yaw);
        StepSeconds(0.5);
        Controls().Press(VehicleControl::Brake);  // from a standstill: reverse
        if (c.tapSteering) {
            StepSeconds(0.3);
            Hold(VehicleControl::Left, 0.1);
        }
        for (int i = 0; i < 120 && !Hitched(); ++i) StepSeconds(0.1);
        Controls().Release(VehicleControl::Brake);
        const int hitched = first.Parent() ? 0 : second.Parent() ? 1 : -1;
        EXPECT_EQ(hitched, c.hitched);
    }
}

}  // namespace
}  // namespace hh::test
