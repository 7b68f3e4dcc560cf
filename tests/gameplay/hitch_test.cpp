// The hitch on the truck's connector: coupling, its guarded steps, the quirks that stay
// (constraints not restored), one trailer at a time, and detaching.

#include "engine/physics/configurable_joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/text_mesh.h"
#include "tests/gameplay/gameplay_fixture.h"
#include "vehiclekit/trailer_physics.h"
#include "vehiclekit/wheel_collider.h"

namespace hh::test {
namespace {

// Drives the truck's trailer connector through hitching and detaching in a loaded gameplay scene,
// and checks what is left on the trailer, truck, camera, mission and shared game state. Each
// fixture test starts with a planted reward of 99, so a 99 that survives shows no label was turned
// into a reward. The tests bring a hitch point in through HitchTrailer, then read the outcome
// through accessors such as Hitch, Game and Handler. AllWheels holds only if the wheel group
// exists, has children and all of them match, so a missing or empty group fails whichever state is
// asked for.
bool AllWheels(const GameObject& trailer, bool enabled) {
    const GameObject* wheels = trailer.FindChild("Wheel Colliders");
    if (!wheels || wheels->ChildCount() == 0) return false;
    for (size_t i = 0; i < wheels->ChildCount(); ++i)
        if (wheels->Child(i)->GetComponent<WheelCollider>()->enabled() != enabled) return false;
    return true;
}

class HitchTest : public GameplayScene {
protected:
    void SetUp() override {
        Load();
        // Set after the load so that nothing done while loading can replace it, and different from
        // the 750 and 1200 that the tests expect from labels.
        Game().mission_reward = 99;
    }
    // Both helpers find their object by child position, so reordering the children of a trailer or
    // of its Body breaks these tests. The Body child must exist.
    GameObject* Label(GameObject& trailer) { return trailer.Child(0); }
    GameObject* HitchedMarker(GameObject& trailer) { return trailer.FindChild("Body")->Child(0); }
};

// The result is optional so that a real reward of 0 ("0$") stays distinct from a label that cannot
// be read. Spaces around the number and a leading sign are accepted, but a space inside it ("7 5")
// is not. One past the 32-bit maximum, 2147483648, gives no value instead of wrapping to a
// negative one.
TEST(RewardLabel, ParsesTheNumberBetweenTheWordAndTheDollar) {
    struct Case {
        const char* label;
        std::optional<int32_t> reward;
    };
    const Case cases[] = {
        {"Reward\n750$", 750},
        {"Reward\n0$", 0},
        {"Reward\n1200$", 1200},
        {"Reward 42$", 42},
        {"Reward\n -5 $", -5},
        {"Reward\n+7$", 7},
        {"Reward\n-2147483648$", INT32_MIN},
        {"Reward\n2147483647$", INT32_MAX},
        {"Reward\n2147483648$", std::nullopt},
        {"Reward\n7 5$", std::nullopt},
        {"Reward\n12x$", std::nullopt},
        {"Reward\n$", std::nullopt},
        {"Reward", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TrailerConnector::ParseRewardLabel(c.label), c.reward);
    }
}

TEST_F(HitchTest, HitchCouplesTheTrailerAndStartsTheCountdown) {
    GameObject& trailer = Trailer(1);
    // Frozen beforehand, so that finding no constraints after the hitch proves that hitching
    // cleared them.
    trailer.GetComponent<RigidBody>()->SetConstraints(RigidBody::FreezeAll);
    HitchTrailer(1);

    EXPECT_EQ(Hitch().trailer.get(), &trailer);
    EXPECT_EQ(Game().mission_reward, 750);
    EXPECT_FALSE(Label(trailer)->ActiveSelf());
    EXPECT_TRUE(HitchedMarker(trailer)->ActiveSelf());
    EXPECT_EQ(trailer.Parent(), &Truck());
    const glm::vec3 connector = Truck().FindChild("Connector")->Position();
    EXPECT_LT(glm::distance(trailer.Position(), connector), 1e-4f);
    EXPECT_TRUE(trailer.GetComponent<TrailerPhysics>()->enabled());
    EXPECT_EQ(trailer.GetComponent<RigidBody>()->GetConstraints(), RigidBody::None);
    EXPECT_EQ(trailer.GetComponent<ConfigurableJoint>()->ConnectedBody(), Truck().GetComponent<RigidBody>());
    EXPECT_TRUE(AllWheels(trailer, true));
    EXPECT_TRUE(Game().isTrailerAttach);
    EXPECT_FLOAT_EQ(Camera().distance, FollowCamera::kTrailerDistance);
    EXPECT_FLOAT_EQ(Camera().height, FollowCamera::kTrailerHeight);
    EXPECT_TRUE(Handler().CountdownRunning());
    // The mission's second child comes on with a completed hitch; the missing wheel group test
    // checks that it stays off when the hitch stops early.
    EXPECT_TRUE(Mission(0)->Child(1)->ActiveSelf());
}

// A load stacked higher than the usual towing view: the view stands above it rather
// than in it.
TEST_F(HitchTest, TheTowingViewStandsAboveATallLoad) {
    GameObject& trailer = Trailer(1);
    GameObject& crates = engine.ActiveScene().CreateObject("Crates");
    // As a child of the trailer the load moves along when the hitch pulls the trailer to the
    // connector.
    crates.SetParent(&trailer, false);
    MeshBuilder mb;
    mb.Box({0.0f, 0.0f, 0.0f}, {2.4f, 1.0f, 6.0f}, glm::vec4(1.0f));
    crates.AddComponent<MeshRenderer>([&](MeshRenderer& r) { r.mesh = mb.Build(); });
    crates.SetPosition(Truck().Position() + glm::vec3(0.0f, 6.0f, 0.0f));  // its top 6.5 m up
    HitchTrailer(1);
    ASSERT_TRUE(Game().isTrailerAttach);
    // The top is measured again after the hitch, because the crates may no longer be 6.5 m up once
    // the trailer has moved. The box is 1 m high around its centre, hence the added 0.5.
    const float top = crates.Position().y + 0.5f - Truck().Position().y;
    EXPECT_NEAR(Camera().height, top + FollowCamera::kOverTheLoad, 0.05f);
}

TEST_F(HitchTest, OnlyAHitchPointCountsAndNotAfterTheDelivery) {
    GameObject& trailer = Trailer(0);
    Hitch().OnTriggerEnter(*trailer.FindChild("Body"));  // tagged "Trailer", not the hitch point
    EXPECT_FALSE(Hitch().trailer);

    // The same trailer now comes in by its real hitch point, so the finished mission is the only
    // thing left to refuse it.
    Game().isMissionDone = true;
    HitchTrailer(trailer);
    EXPECT_FALSE(Hitch().trailer);
    EXPECT_FALSE(Game().isTrailerAttach);
    EXPECT_EQ(trailer.Parent(), nullptr);
    EXPECT_EQ(Game().mission_reward, 99);
    EXPECT_FALSE(Handler().CountdownRunning());
}

// A label that does not parse stops the hitch at once: the trailer is remembered but
// nothing else changes.
TEST_F(HitchTest, UnreadableLabelLeavesOnlyTheTrailerSet) {
    // Three ways to fail: a stray letter in the number, no dollar sign, and no text. The scene is
    // not reset between passes; a refused hitch leaves only the remembered trailer behind, so the
    // next label meets the same conditions.
    for (const char* label : {"Reward\n12x$", "Reward", ""}) {
        SCOPED_TRACE(label);
        GameObject& trailer = Trailer(0);
        Label(trailer)->GetComponent<TextMesh>()->text = label;
        HitchTrailer(trailer);
        EXPECT_EQ(Hitch().trailer.get(), &trailer);
        EXPECT_EQ(Game().mission_reward, 99);
        // Still visible, which shows that the label is parsed before it is hidden.
        EXPECT_TRUE(Label(trailer)->ActiveSelf());
        EXPECT_EQ(trailer.Parent(), nullptr);
        EXPECT_FALSE(Game().isTrailerAttach);
        EXPECT_FALSE(Handler().CountdownRunning());
    }
}

// A step that cannot be done ends the hitch there; the steps before it stay done.
TEST_F(HitchTest, MissingWheelGroupStopsTheHitchAndKeepsWhatWasDone) {
    GameObject& trailer = Trailer(2);
    engine.Destroy(*trailer.FindChild("Wheel Colliders"));
    // Destruction takes effect at the end of a frame, so without this step the hitch would still
    // find the wheel group.
    engine.Step(kFrame);
    HitchTrailer(trailer);

    // These four results come from steps before the wheels: reward, label, parent and joint. The
    // checks after them cover what follows the wheels, namely the attached flag, countdown,
    // mission object and camera, and must show no change.
    EXPECT_EQ(Game().mission_reward, 1200);
    EXPECT_FALSE(Label(trailer)->ActiveSelf());
    EXPECT_EQ(trailer.Parent(), &Truck());
    EXPECT_EQ(trailer.GetComponent<ConfigurableJoint>()->ConnectedBody(), Truck().GetComponent<RigidBody>());
    EXPECT_FALSE(Game().isTrailerAttach);
    EXPECT_FALSE(Handler().CountdownRunning());
    EXPECT_FALSE(Mission(0)->Child(1)->ActiveSelf());
    EXPECT_FLOAT_EQ(Camera().distance, Camera().defaultDistance);
}

TEST_F(HitchTest, OneTrailerAtATimeTheNextAfterTheFirstIsUncoupled) {
    GameObject& first = Trailer(0);
    GameObject& second = Trailer(1);
    HitchTrailer(first);
    const int32_t reward = Game().mission_reward;
    HitchTrailer(second);  // backed into another trailer while towing
    EXPECT_EQ(Hitch().trailer.get(), &first);
    EXPECT_EQ(Game().mission_reward, reward);
    // The refused trailer must be wholly untouched: no parent, physics off, joint free and label
    // still showing.
    EXPECT_EQ(second.Parent(), nullptr);
    EXPECT_FALSE(second.GetComponent<TrailerPhysics>()->enabled());
    EXPECT_EQ(second.GetComponent<ConfigurableJoint>()->ConnectedBody(), nullptr);
    EXPECT_TRUE(Label(second)->ActiveSelf());

    Hitch().DetachTrailer();  // releases the one that is hitched
    EXPECT_EQ(first.Parent(), nullptr);
    EXPECT_FALSE(first.GetComponent<TrailerPhysics>()->enabled());
    EXPECT_FALSE(Game().isTrailerAttach);

    HitchTrailer(second);
    EXPECT_EQ(Hitch().trailer.get(), &second);
    EXPECT_EQ(second.Parent(), &Truck());
    EXPECT_EQ(Game().mission_reward, 750);
    Hitch().DetachTrailer();
    EXPECT_EQ(second.Parent(), nullptr);
    // The second detach works on the trailer hitched last and leaves the first one loose as it
    // was.
    EXPECT_EQ(first.Parent(), nullptr);
}

TEST_F(HitchTest, DetachUncouplesButKeepsConstraintsMarkerRewardAndCountdown) {
    GameObject& trailer = Trailer(1);
    HitchTrailer(trailer);
    StepSeconds(2.0);
    // Position and countdown text are taken after two seconds of towing and compared with no frame
    // in between, so any difference would come from the detach itself. The trailer has to keep its
    // world position while it loses its parent.
    const glm::vec3 where = trailer.Position();
    const std::string display = Display();

    Hitch().DetachTrailer();
    EXPECT_FALSE(Game().isTrailerAttach);
    EXPECT_EQ(trailer.Parent(), nullptr);
    EXPECT_LT(glm::distance(trailer.Position(), where), 1e-4f);
    EXPECT_FALSE(trailer.GetComponent<TrailerPhysics>()->enabled());
    EXPECT_EQ(trailer.GetComponent<ConfigurableJoint>()->ConnectedBody(), nullptr);
    EXPECT_TRUE(AllWheels(trailer, false));
    // From here on come the things a detach does not undo: the label stays hidden, the constraints
    // stay cleared, and the marker, mission object, reward and countdown stay as the hitch left
    // them. Only the camera returns to its defaults.
    EXPECT_FALSE(Label(trailer)->ActiveSelf());
    EXPECT_EQ(trailer.GetComponent<RigidBody>()->GetConstraints(), RigidBody::None);
    EXPECT_TRUE(HitchedMarker(trailer)->ActiveSelf());
    EXPECT_TRUE(Mission(0)->Child(1)->ActiveSelf());
    EXPECT_EQ(Game().mission_reward, 750);
    EXPECT_TRUE(Handler().CountdownRunning());
    EXPECT_EQ(Display(), display);
    EXPECT_FLOAT_EQ(Camera().distance, Camera().defaultDistance);
    EXPECT_FLOAT_EQ(Camera().height, Camera().defaultHeight);
}

// A hitched trailer hangs under the truck; its hitch point coming into the trigger again
// (after a jolt, or the truck being shown again) still names that trailer, never the truck.
TEST_F(HitchTest, HitchedTrailerEnteringAgainIsStillTheTrailer) {
    GameObject& trailer = Trailer(1);
    HitchTrailer(trailer);
    // Counted with the trailer already hanging under the truck, so the detach must leave exactly
    // one child fewer.
    const size_t truckChildren = Truck().ChildCount();
    HitchTrailer(trailer);
    EXPECT_EQ(Hitch().trailer.get(), &trailer);
    EXPECT_EQ(trailer.Parent(), &Truck());
    EXPECT_TRUE(Game().isTrailerAttach);

    Hitch().DetachTrailer();
    EXPECT_EQ(trailer.Parent(), nullptr);
    EXPECT_EQ(Truck().ChildCount(), truckChildren - 1);
    // Hitching hides child 0 of whatever it takes for the trailer. Had the second entry picked the
    // truck, one of the truck's own parts would now be hidden.
    for (size_t i = 0; i < Truck().ChildCount(); ++i) EXPECT_TRUE(Truck().Child(i)->ActiveSelf()) << Truck().Child(i)->name;
}

TEST_F(HitchTest, RehitchReadsTheHiddenLabelAgain) {
    GameObject& trailer = Trailer(2);
    HitchTrailer(trailer);
    Hitch().DetachTrailer();
    // A value no label here gives, so 1200 can only come from reading the label again, though the
    // first hitch has hidden it.
    Game().mission_reward = 5;
    HitchTrailer(trailer);
    EXPECT_EQ(Game().mission_reward, 1200);
    EXPECT_TRUE(Game().isTrailerAttach);
}

TEST_F(HitchTest, EveryTruckCarriesTheHitchOnItsConnector) {
    for (const std::string& path : TruckTemplatePaths()) {
        SCOPED_TRACE(path);
        // The quaternion takes w first, so this is no rotation.
        GameObject* truck = engine.Instantiate(path, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_NE(truck, nullptr);
        EXPECT_NE(truck->FindChild("Connector")->GetComponent<TrailerConnector>(), nullptr);
    }
}

}  // namespace
}  // namespace hh::test
