// Passengers at the bus stops, and the animation controller their figures walk with.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/animator.h"
#include "game/scenes/traffic_models.h"
#include "game/world/passanger.h"
#include "tests/core/engine_fixture.h"

namespace hh::test {
namespace {

class Passengers : public SceneWithClock {
protected:
    Passanger& Person(const glm::vec3& at, bool destination) {
        GameObject& go = scene().CreateObject("Passenger");
        go.localPosition = at;
        BuildWalkingPersonModel(go, 0);
        go.AddComponent<Animator>([](Animator& a) {
            a.clips = PersonClips();
            a.transitions = PersonTransitions();
        });
        Passanger& p = go.AddComponent<Passanger>([&](Passanger& p) { p.is_destination = destination; });
        engine.Step(0.02);  // the scene starts: "Walk" off
        return p;
    }
    GameObject& Target(const glm::vec3& at) {
        GameObject& t = scene().CreateObject("Target");
        t.localPosition = at;
        return t;
    }
    static bool Walking(const Passanger& p) { return p.gameObject().GetComponent<Animator>()->GetBool("Walk"); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0.02);  // 50 frames per second
    }
};

TEST_F(Passengers, StandAtTheirStopUntilTold) {
    Passanger& p = Person({0, 0, 0}, false);
    Frames(100);
    EXPECT_FALSE(p.is_move);
    EXPECT_FALSE(Walking(p));
    EXPECT_EQ(p.gameObject().Position(), glm::vec3(0.0f));
}

TEST_F(Passengers, ADestinationWalkStopsTwoUnitsShortInAboutEightSeconds) {
    Passanger& p = Person({0, 0, 0}, true);
    GameObject& stop = Target({12.0f, 3.0f, 0.0f});
    p.RunAnimaiton(stop, true);
    EXPECT_TRUE(p.source_stop_tag.empty());
    EXPECT_FLOAT_EQ(stop.Position().y, 0.0f);  // brought down to the passenger's height
    EXPECT_TRUE(Walking(p));
    int frames = 0;
    while (p.allow_to_enter && frames < 1000) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * 0.02, 10.0 / 1.2, 0.1);
    EXPECT_NEAR(glm::length(stop.Position() - p.gameObject().Position()), 2.0f, 0.03f);
    EXPECT_FALSE(Walking(p));
    const glm::vec3 rest = p.gameObject().Position();
    Frames(100);
    EXPECT_EQ(p.gameObject().Position(), rest);
    EXPECT_TRUE(p.is_move);  // the walk never ends by itself
}

TEST_F(Passengers, DestinationWalkCases) {
    {  // starting 2 units or less away: it turns, clears boarding and stops walking at once
        Passanger& p = Person({0, 0, 0}, true);
        GameObject& t = Target({-1.5f, 0.0f, 0.0f});
        p.RunAnimaiton(t, true);
        Frames(1);
        EXPECT_FALSE(p.allow_to_enter);
        EXPECT_FALSE(Walking(p));
        EXPECT_NEAR(glm::dot(p.gameObject().Forward(), glm::vec3(-1, 0, 0)), 1.0f, 1e-4f);
        EXPECT_EQ(p.gameObject().Position(), glm::vec3(0.0f));
    }
    {  // boarding already cleared: arriving leaves the walk on
        Passanger& p = Person({0, 0, 50}, true);
        p.allow_to_enter = false;
        GameObject& t = Target({4.0f, 0.0f, 50.0f});
        p.RunAnimaiton(t, true);
        Frames(200);
        EXPECT_TRUE(Walking(p));
        EXPECT_NEAR(glm::length(t.Position() - p.gameObject().Position()), 2.0f, 0.03f);
    }
    {  // a target moved up after the command is followed in height
        Passanger& p = Person({0, 0, 100}, true);
        GameObject& t = Target({10.0f, 0.0f, 100.0f});
        p.RunAnimaiton(t, true);
        t.SetPosition({10.0f, 4.0f, 100.0f});
        Frames(100);
        EXPECT_GT(p.gameObject().Position().y, 0.3f);
        EXPECT_NEAR(p.gameObject().Up().y, 1.0f, 1e-4f);  // turns, never tilts
    }
}

TEST_F(Passengers, AnyOtherWalkEndsExactlyOnTheTargetAtItsOwnHeightWalkingOn) {
    Passanger& p = Person({0, 1.0f, 0}, false);
    GameObject& t = Target({3.0f, 0.0f, 4.0f});
    p.RunAnimaiton(t, true);
    t.SetPosition({3.0f, 5.0f, 4.0f});  // moved up: this walk keeps to the passenger's height
    Frames(300);
    EXPECT_EQ(p.gameObject().Position(), glm::vec3(3.0f, 1.0f, 4.0f));
    EXPECT_TRUE(Walking(p));

    Passanger& q = Person({0, 0, 20}, false);
    GameObject& u = Target({5.0f, 0.0f, 20.0f});
    q.RunAnimaiton(u, false);  // walking not switched on: it stays, the walk clip plays
    Frames(50);
    EXPECT_EQ(q.gameObject().Position(), glm::vec3(0, 0, 20));
    EXPECT_TRUE(Walking(q));
}

TEST_F(Passengers, TheWalkClipSwingsLegsAndArmsAndIdleBringsThemBack) {
    Passanger& p = Person({0, 0, 0}, false);
    Animator& anim = *p.gameObject().GetComponent<Animator>();
    GameObject& left = *p.gameObject().FindChild("LeftLeg");
    GameObject& right = *p.gameObject().FindChild("RightLeg");
    GameObject& arm = *p.gameObject().FindChild("LeftArm");
    auto swing = [](const GameObject& limb) {
        const glm::vec3 down = limb.localRotation * glm::vec3(0, -1, 0);
        return glm::degrees(std::atan2(down.z, -down.y));  // forwards positive
    };
    EXPECT_EQ(anim.CurrentClip(), "Idle");
    anim.SetBool("Walk", true);
    float maxApart = 0.0f;
    bool armOpposes = false;
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        maxApart = std::max(maxApart, std::abs(swing(left) - swing(right)));
        if (std::abs(swing(left)) > 15.0f) armOpposes = swing(left) * swing(arm) < 0.0f;
    }
    EXPECT_EQ(anim.CurrentClip(), "Walk");
    EXPECT_GT(maxApart, 40.0f);  // the legs stride in turn
    EXPECT_TRUE(armOpposes);     // each arm swings against its leg
    anim.SetBool("Walk", false);
    Frames(50);
    EXPECT_EQ(anim.CurrentClip(), "Idle");
    EXPECT_LT(std::abs(swing(left)), 0.5f);
    EXPECT_LT(std::abs(swing(right)), 0.5f);
}

}  // namespace
}  // namespace hh::test
