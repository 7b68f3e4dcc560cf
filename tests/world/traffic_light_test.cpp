// The junction lamps' timetable, and the AI lights that must agree with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/debug_log.h"
#include "game/world/signal_plan.h"
#include "game/world/traffic_light_system.h"
#include "game/world/traffic_signal.h"
#include "tests/core/engine_fixture.h"

namespace hh::test {
namespace {

class TrafficLights : public SceneWithClock {
protected:
    // A junction with `phases` phase objects, phase 0 shown as laid out.
    TrafficLightSystem& Junction(int phases = 8) {
        GameObject& j = scene().CreateObject("Junction");
        std::vector<Handle<GameObject>> list;
        for (int k = 0; k < phases; ++k) {
            GameObject& p = j.CreateChild("Phase" + std::to_string(k));
            p.SetActive(k == 0);
            objects_.push_back(&p);
            list.emplace_back(p);
        }
        return j.AddComponent<TrafficLightSystem>([&](TrafficLightSystem& t) { t.trafficLights = list; });
    }
    // Indices of the phase objects shown.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < objects_.size(); ++i)
            if (objects_[i]->ActiveSelf()) out.push_back(int(i));
        return out;
    }
    // Steps 60 Hz frames until `t` seconds of game time since the first frame.
    void StepTo(double t) {
        while (engine.clock.time + 1e-9 < t) engine.Step(1.0 / 60.0);
    }
    std::vector<GameObject*> objects_;
};

TEST_F(TrafficLights, FollowTheTimetableRoundTheCycle) {
    Junction();
    struct Case {
        double at;
        int phase;
    };
    // Just before and just after every step of the first cycle and a half.
    const Case cases[] = {{0.1, 0},  {9.9, 0},  {10.05, 1}, {11.9, 1}, {12.05, 2}, {21.9, 2},
                          {22.05, 3}, {24.05, 4}, {34.05, 5}, {36.05, 6}, {46.05, 7}, {47.9, 7},
                          {48.05, 0}, {57.9, 0}, {58.05, 1}, {60.05, 2}};
    for (const Case& c : cases) {
        StepTo(c.at);
        EXPECT_EQ(Shown(), std::vector<int>{c.phase}) << "at " << c.at << " s";
    }
}

TEST_F(TrafficLights, ASlowedClockAlmostStopsThemAndTheyGoOnWhereTheyWere) {
    TrafficLightSystem& t = Junction();
    StepTo(11.0);
    ASSERT_EQ(t.Phase(), 1);
    engine.clock.timeScale = 0.001;  // a paused game
    for (int i = 0; i < 600; ++i) engine.Step(1.0 / 60.0);  // ten real seconds
    EXPECT_EQ(t.Phase(), 1);
    engine.clock.timeScale = 1.0;
    StepTo(engine.clock.time + 1.5);
    EXPECT_EQ(t.Phase(), 2);
}

TEST_F(TrafficLights, ExtraShownPhasesGoOutWhenTheirStepLeavesThem) {
    Junction();
    objects_[5]->SetActive(true);  // laid out visible by mistake
    StepTo(35.0);
    EXPECT_EQ(Shown(), (std::vector<int>{5}));  // 4 -> 5 showed it again, nothing hid it yet
    StepTo(49.0);
    EXPECT_EQ(Shown(), std::vector<int>{0});
}

TEST_F(TrafficLights, ABrokenLayoutIsLoggedOnceAndTheCycleStops) {
    DebugLog::Clear();
    TrafficLightSystem& shortList = Junction(5);
    StepTo(30.0);
    EXPECT_TRUE(shortList.Stopped());
    EXPECT_EQ(Shown(), std::vector<int>{0});

    // An entry destroyed while the cycle runs stops it at the step that needs it.
    objects_.clear();
    TrafficLightSystem& later = Junction(8);
    engine.Destroy(*objects_[3]);
    objects_.erase(objects_.begin() + 3);
    StepTo(engine.clock.time + 25.0);
    EXPECT_TRUE(later.Stopped());
    EXPECT_EQ(later.Phase(), 2);
    int logged = 0;
    for (const std::string& line : DebugLog::Lines()) logged += line.find("layout error") != std::string::npos;
    EXPECT_EQ(logged, 2);  // once per junction
}

TEST_F(TrafficLights, TheAiLightsAgreeWithTheLampsAtEveryFrame) {
    TrafficLightSystem& lamps = Junction();
    TrafficSignal& ai = scene().CreateObject("Signal").AddComponent<TrafficSignal>();
    for (int frame = 0; frame < 60 * 110; ++frame) {
        engine.Step(1.0 / 60.0);
        ASSERT_EQ(ai.Phase(), lamps.Phase()) << "at " << engine.clock.time << " s";
    }
    using signal_plan::Axis;
    using signal_plan::Lamp;
    // North-south green while east-west waits, the amber after it, then the other way.
    EXPECT_EQ(signal_plan::CarLamp(0, Axis::NorthSouth), Lamp::Green);
    EXPECT_EQ(signal_plan::CarLamp(0, Axis::EastWest), Lamp::Red);
    EXPECT_EQ(signal_plan::CarLamp(1, Axis::NorthSouth), Lamp::Amber);
    EXPECT_EQ(signal_plan::CarLamp(2, Axis::EastWest), Lamp::Green);
    EXPECT_TRUE(signal_plan::Walk(0, Axis::EastWest));  // people cross the east-west road beside the green
    EXPECT_FALSE(signal_plan::Walk(0, Axis::NorthSouth));
    EXPECT_FALSE(signal_plan::Walk(1, Axis::EastWest));
}

}  // namespace
}  // namespace hh::test
