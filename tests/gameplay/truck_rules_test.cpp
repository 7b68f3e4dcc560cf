// The truck's collision rules: pedestrians shout and leave the street, water fails the
// mission by contact or by trigger, whatever the mission's state.

#include <set>

#include "game/gameplay/truck_controller.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace hh::test {
namespace {

// Calls the collision and trigger callbacks straight on the controller with objects made for the
// purpose, so a result depends on the tag and on which callback runs, not on a physics contact
// taking place.
class TruckRulesTest : public GameplayScene {
protected:
    void SetUp() override {
        Load();
        audio.ClearRecords();  // the truck's motor loop started with the scene
    }
    TruckController& Rules() { return *Truck().GetComponent<TruckController>(); }
    // The position matters to the checks: it has to differ from kOutOfPlay, or a pedestrian left
    // where it stood would pass as moved, and OtherTagsChangeNothing compares a wall with these
    // same numbers.
    GameObject& Tagged(const std::string& name, const std::string& tag) {
        GameObject& go = engine.ActiveScene().CreateObject(name);
        go.tag = tag;
        go.localPosition = glm::vec3(3.0f, 0.0f, 4.0f);
        return go;
    }
};

TEST_F(TruckRulesTest, PedestriansShoutByKindAndAreMovedOutOfPlay) {
    struct Case {
        const char* tag;
        const char* voicePrefix;
        bool logsMale;
    };
    for (const Case& c : {Case{"Pedestrain", "male", true}, Case{"FemalePedestrain", "female", false}}) {
        SCOPED_TRACE(c.tag);
        // Log and play records both build up, so without clearing them the female case would still
        // find the "Male" logged by the first case and would count two plays.
        DebugLog::Clear();
        audio.ClearRecords();
        GameObject& walker = Tagged("Walker", c.tag);
        Rules().OnCollisionEnter(walker);
        EXPECT_EQ(walker.Position(), glm::vec3(TruckController::kOutOfPlay));
        ASSERT_EQ(audio.Plays().size(), 1u);
        // rfind with start 0 can match at the first character only, which makes this a test of how
        // the name starts. "female0" holds "male" at index 2, yet gives npos here, so a female
        // voice can't pass as a male one.
        EXPECT_EQ(audio.Plays()[0].clipName.rfind(c.voicePrefix, 0), 0u) << audio.Plays()[0].clipName;
        EXPECT_EQ(DebugLog::Contains("Male"), c.logsMale);
    }
}

TEST_F(TruckRulesTest, TwoPedestriansInARowPlayTwoVoicesTheSecondCuttingOffTheFirst) {
    GameObject& first = Tagged("First", "Pedestrain");
    GameObject& second = Tagged("Second", "FemalePedestrain");
    Rules().OnCollisionEnter(first);
    engine.Step(kFrame);
    Rules().OnCollisionEnter(second);
    engine.Step(kFrame);
    ASSERT_EQ(audio.Plays().size(), 2u);
    EXPECT_TRUE(audio.Plays()[0].cutOff);
    EXPECT_EQ(audio.Plays()[1].clipName, "female0");
    EXPECT_EQ(first.Position(), glm::vec3(TruckController::kOutOfPlay));
    EXPECT_EQ(second.Position(), glm::vec3(TruckController::kOutOfPlay));
}

// Two of the truck's colliders reporting the same walker count as one hit.
TEST_F(TruckRulesTest, PedestrianAlreadyOutOfPlayIsNotHitAgain) {
    GameObject& walker = Tagged("Walker", "Pedestrain");
    Rules().OnCollisionEnter(walker);
    // The walker now stands at kOutOfPlay from the first call, and the same contact again must add
    // no voice.
    Rules().OnCollisionEnter(walker);
    EXPECT_EQ(audio.Plays().size(), 1u);
    EXPECT_EQ(walker.Position(), glm::vec3(TruckController::kOutOfPlay));
}

TEST_F(TruckRulesTest, VoicePicksUniformlyFromTheList) {
    std::set<std::string> heard;
    // With two equally likely clips, 40 independent picks miss one of them about twice in 10^12
    // runs (2 × 0.5^40). What is checked is that both turn up and no other clip does, not how
    // often each comes.
    for (int i = 0; i < 40; ++i) {
        Handler().PlayPedestrainVoices("Male");
        heard.insert(audio.Plays().back().clipName);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"male0", "male1"}));
}

TEST_F(TruckRulesTest, WithoutVoicesThePedestrianIsStillMovedAndNothingPlays) {
    Handler().femaleAudioClips.clear();
    GameObject& walker = Tagged("Walker", "FemalePedestrain");
    Rules().OnCollisionEnter(walker);
    EXPECT_TRUE(audio.Plays().empty());
    EXPECT_EQ(walker.Position(), glm::vec3(TruckController::kOutOfPlay));
}

TEST_F(TruckRulesTest, OtherTagsChangeNothing) {
    GameObject& wall = Tagged("Wall", "Untagged");
    Rules().OnCollisionEnter(wall);
    Rules().OnTriggerEnter(Tagged("Ped", "Pedestrain"));  // pedestrians count by contact only
    EXPECT_EQ(wall.Position(), glm::vec3(3.0f, 0.0f, 4.0f));
    EXPECT_TRUE(audio.Plays().empty());
    EXPECT_FALSE(FailedShown());
}

TEST_F(TruckRulesTest, WaterFailsByContactOrTriggerBeforeAHitchAndAfterADelivery) {
    struct Case {
        bool byTrigger;
        bool afterDelivery;
    };
    for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "trigger " << c.byTrigger << " delivered " << c.afterDelivery);
        // A fresh scene for each case; a failure still on show from the case before would let this
        // one pass whatever the water did.
        Load();
        if (c.afterDelivery) Deliver(0);
        GameObject& water = Tagged("Water", "Water");
        if (c.byTrigger)
            Rules().OnTriggerEnter(water);
        else
            Rules().OnCollisionEnter(water);
        EXPECT_TRUE(FailedShown());
    }
}

}  // namespace
}  // namespace hh::test
