// The graphics choices: the preset (Auto unless chosen, its start from the GL renderer
// string) and the frame cap, both remembered in the user settings file (never among
// the progress keys); and Auto's judge stepping the preset while the player drives.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "core/engine_fixture.h"
#include "engine/render/graphics_quality.h"
#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "game/gameplay/auto_quality_watch.h"
#include "game/state/graphics_setting.h"

namespace hh {
namespace {

using graphics_setting::Choice;

class GraphicsSettingTest : public test::SceneWithClock {
protected:
    void SetUp() override {
        // Both stores are reached through static calls, so each test opens empty ones; a choice
        // remembered by an earlier test would otherwise decide what Restore does.
        UserSettings::OpenInMemory();
        ProgressStore::OpenInMemory();
    }
    void TearDown() override {
        // High, as a run without a window has it, and no judging after this test.
        graphics_setting::Choose(graphics_setting::Choice::High);
        // Has to follow Choose, which writes "high" to the settings; reopening drops that entry.
        UserSettings::OpenInMemory();
    }
    UserSettings& settings() { return UserSettings::Current(); }
};

// The Radeon string mentions LLVM and still counts as hardware, so a match on that word alone
// would be too wide. An unknown, empty renderer starts High.
TEST_F(GraphicsSettingTest, AutoStartsLowOnSoftwareRenderersAndHighOnHardware) {
    const struct {
        const char* renderer;
        QualityPreset preset;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityPreset::Low},
        {"softpipe", QualityPreset::Low},
        {"Google SwiftShader", QualityPreset::Low},
        {"GDI Generic", QualityPreset::Low},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", QualityPreset::High},
        {"Mali-G78", QualityPreset::High},
        {"", QualityPreset::High},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        // The core count is the same in every case, so the preset can differ only by renderer.
        // Nothing has settled yet, which is why Auto is judging each time.
        graphics_setting::Restore(c.renderer, 2);
        EXPECT_EQ(graphics_setting::GetChoice(), Choice::Auto);
        EXPECT_EQ(GraphicsQuality::CurrentPreset(), c.preset);
        EXPECT_TRUE(graphics_setting::AutoJudging());
        EXPECT_EQ(GraphicsQuality::FrameCap(), 60);
    }
}

TEST_F(GraphicsSettingTest, PresetAndFrameCapAreSeparateChoicesThatBothPersist) {
    graphics_setting::Restore("llvmpipe", 2);
    graphics_setting::Choose(Choice::Medium);
    graphics_setting::SetFrameCap(30);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::Medium);
    EXPECT_TRUE(GraphicsQuality::Current().shadows);
    EXPECT_EQ(GraphicsQuality::FrameCap(), 30);
    EXPECT_EQ(settings().GetString(graphics_setting::kKey), "medium");
    EXPECT_EQ(settings().GetInt(graphics_setting::kFrameCapKey), 30);
    // The progress store answers 0 for a key it doesn't hold.
    EXPECT_EQ(ProgressStore::Instance().GetInt(graphics_setting::kKey), 0) << "not a progress key";

    // One changes, the other stays.
    graphics_setting::Choose(Choice::Low);
    EXPECT_EQ(GraphicsQuality::FrameCap(), 30);
    graphics_setting::SetFrameCap(0);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::Low);
    EXPECT_EQ(GraphicsQuality::FrameCap(), 0) << "off";

    // Next start: both come back, whatever the renderer suggests.
    GraphicsQuality::SetCurrent(QualityPreset::High);
    GraphicsQuality::SetFrameCap(60);
    // Preset and cap were just set to High and 60, so Low and 0 can only have come from the
    // settings. The cap of 0 must be read as a remembered "off", not as a missing value that falls
    // back to 60.
    graphics_setting::Restore("Mali-G78", 8);
    EXPECT_EQ(graphics_setting::GetChoice(), Choice::Low);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::Low);
    EXPECT_EQ(GraphicsQuality::FrameCap(), 0);
    EXPECT_FALSE(graphics_setting::AutoJudging());
}

TEST_F(GraphicsSettingTest, RememberedValuesThatAreNoChoiceFallBackToTheDefaults) {
    // Stored words must match exactly: "LOW" is refused although "low" is valid. The cap key gets
    // the same text, which isn't a usable number of frames either.
    for (const char* bad : {"ultra", "", "LOW", "1"}) {
        SCOPED_TRACE(bad);
        settings().SetString(graphics_setting::kKey, bad);
        settings().SetString(graphics_setting::kFrameCapKey, bad);
        graphics_setting::Restore("llvmpipe", 2);
        EXPECT_EQ(graphics_setting::GetChoice(), Choice::Auto);
        EXPECT_EQ(graphics_setting::Get(), QualityPreset::Low);
        EXPECT_EQ(GraphicsQuality::FrameCap(), 60);
    }
    settings().SetInt(graphics_setting::kKey, 2);
    // A cap that isn't offered is replaced by 60, not moved to the nearest choice: 45 doesn't
    // become 30, and -1 doesn't count as off.
    for (int cap : {45, -1, 1000}) {
        settings().SetInt(graphics_setting::kFrameCapKey, cap);
        graphics_setting::Restore("Mali-G78", 2);
        EXPECT_EQ(graphics_setting::Get(), QualityPreset::High) << cap;
        EXPECT_EQ(GraphicsQuality::FrameCap(), 60) << cap;
    }
    graphics_setting::SetFrameCap(45);
    EXPECT_EQ(GraphicsQuality::FrameCap(), 60) << "not a choice the panels offer";
}

// A pretend machine: what a frame at each preset takes of the whole process's CPU
// (in cores at 60 frames a second) and the shortest time it can be drawn in.
struct Machine {
    std::map<QualityPreset, double> coresAt60;
    std::map<QualityPreset, double> fastestFps;
};

// Runs the quality watch against a Machine instead of the real computer. Start restores the
// settings and hooks the watch up to the pretend CPU counter; Drive then feeds it frames and notes
// each preset change. Start has to come first, since Drive reads the last entry of seen.
class AutoQualityTest : public GraphicsSettingTest {
protected:
    AutoQualityWatch* watch = nullptr;
    double cpu = 0.0;
    std::vector<QualityPreset> seen;  // each preset in the order it was drawn with

    void Start(const char* renderer, int cores) {
        graphics_setting::Restore(renderer, cores);
        // Start is called once per case in the same scene. A second watch would judge the same
        // frames alongside the first, so the existing one is kept.
        if (!watch) {
            watch = &scene().CreateObject("Watch").AddComponent<AutoQualityWatch>();
            watch->processCpuSeconds = [this] { return cpu; };
        }
        seen = {graphics_setting::Get()};
    }
    // Drives for `seconds` on `m` with a 60 frames-a-second cap.
    void Drive(const Machine& m, double seconds) {
        for (double t = 0.0; t < seconds;) {
            // Read anew for every frame, because the watch may change the preset during a step and
            // the next frame then has another length and cost.
            const QualityPreset p = graphics_setting::Get();
            // The cap limits fast machines: 200 frames a second still gives 1/60 s, while 38 gives
            // about 0.026 s.
            const double dt = 1.0 / std::min(60.0, m.fastestFps.at(p));
            // A value of 1.5 cores at 60 frames a second is 0.025 CPU seconds per frame. It is
            // added before the step so that the watch finds this frame's cost already counted.
            cpu += m.coresAt60.at(p) / 60.0;
            engine.Step(dt);
            t += dt;
            if (graphics_setting::Get() != seen.back()) seen.push_back(graphics_setting::Get());
        }
    }
};

// At Low this machine keeps 60 frames a second but uses 0.7 of its 2 cores, about 35%. The cases
// with 4 and 8 cores have the same cost at Low, about 18% and 9%, and do step up, so the share of
// all cores matters and not just the frame rate.
const Machine kTwoCoreSoftware{{{QualityPreset::Low, 0.7}, {QualityPreset::Medium, 1.5}, {QualityPreset::High, 2.0}},
                               {{QualityPreset::Low, 75}, {QualityPreset::Medium, 55}, {QualityPreset::High, 45}}};

TEST_F(AutoQualityTest, StepsByMeasuredFramesSettlesAndRemembersPerRendererAndCores) {
    using P = QualityPreset;
    // In the slow card case High reaches 38 frames a second and Medium has room for 90, so one
    // step down is enough. In the last case Medium could draw 70 and still holds the cap of 60,
    // but it takes 2.6 of 4 cores, 65%; the CPU share sends it back to Low, and it must not try
    // Medium again.
    const struct {
        const char* what;
        const char* renderer;
        int cores;
        Machine machine;
        std::vector<P> steps;
    } cases[] = {
        {"two cores in software GL stay low", "llvmpipe (LLVM 15.0.6, 256 bits)", 2, kTwoCoreSoftware, {P::Low}},
        {"a slow card steps down once and settles", "Intel(R) HD Graphics 520", 4,
         {{{P::Low, 0.2}, {P::Medium, 0.25}, {P::High, 0.3}}, {{P::Low, 200}, {P::Medium, 90}, {P::High, 38}}},
         {P::High, P::Medium}},
        {"many cores in software GL step up to high", "llvmpipe (LLVM 15.0.6, 256 bits)", 8,
         {{{P::Low, 0.7}, {P::Medium, 1.5}, {P::High, 2.0}}, {{P::Low, 200}, {P::Medium, 150}, {P::High, 110}}},
         {P::Low, P::Medium, P::High}},
        {"a step up that proves too dear steps back and settles", "llvmpipe (LLVM 15.0.6, 256 bits)", 4,
         {{{P::Low, 0.7}, {P::Medium, 2.6}, {P::High, 3.5}}, {{P::Low, 200}, {P::Medium, 70}, {P::High, 50}}},
         {P::Low, P::Medium, P::Low}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without empty settings, a result remembered from the case before could stop this one
        // from being judged.
        UserSettings::OpenInMemory();
        cpu = 0.0;
        Start(c.renderer, c.cores);
        Drive(c.machine, 20.0);
        EXPECT_EQ(seen, c.steps);
        EXPECT_FALSE(graphics_setting::AutoJudging()) << "settled within the first seconds";
        EXPECT_EQ(graphics_setting::GetChoice(), Choice::Auto);
        EXPECT_EQ(settings().GetString(graphics_setting::kAutoKey), PresetName(c.steps.back()));
        // Auto's result has its own key. Stored under kKey, it would be taken for the player's
        // choice at the next start and end Auto for good.
        EXPECT_EQ(settings().GetString(graphics_setting::kKey), std::nullopt) << "Auto is no choice of the player's";
        Drive(c.machine, 20.0);
        EXPECT_EQ(seen, c.steps) << "no move once settled";

        // The next start on the same renderer and cores begins where it settled and
        // judges no more; other cores are judged afresh.
        GraphicsQuality::SetCurrent(P::High);
        // The preset was set to High just before, so in the cases that settle lower the value can
        // only come from the remembered result.
        graphics_setting::Restore(c.renderer, c.cores);
        EXPECT_EQ(graphics_setting::Get(), c.steps.back());
        EXPECT_FALSE(graphics_setting::AutoJudging());
        // One core more no longer matches what was remembered, so the settled preset is passed
        // over and the renderer's suggestion applies again.
        graphics_setting::Restore(c.renderer, c.cores + 1);
        EXPECT_TRUE(graphics_setting::AutoJudging());
        EXPECT_EQ(graphics_setting::Get(), GraphicsQuality::DefaultFor(c.renderer));
    }
}

TEST_F(AutoQualityTest, APlayersChoiceIsNeverOverriddenAndAPauseIsNotJudged) {
    // Every preset costs the same and reaches 20 frames a second, so no step helps and an active
    // judge has reason to go down each time.
    const Machine tooSlow{{{QualityPreset::Low, 1.9}, {QualityPreset::Medium, 1.9}, {QualityPreset::High, 1.9}},
                          {{QualityPreset::Low, 20}, {QualityPreset::Medium, 20}, {QualityPreset::High, 20}}};
    Start("Mali-G78", 2);
    // Paused for a long while: nothing is judged.
    engine.clock.timeScale = 0.0001;
    // These are about 300 very slow frames, more than enough for a step down if paused time
    // counted.
    Drive(tooSlow, 15.0);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::High);
    EXPECT_TRUE(graphics_setting::AutoJudging());
    engine.clock.timeScale = 1.0;

    Drive(tooSlow, 2.0);  // partly measured, then the player picks High themselves
    graphics_setting::Choose(Choice::High);
    // The measurement begun above must not be finished now: the choice ends judging, even though
    // High was already the preset in use.
    Drive(tooSlow, 20.0);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::High);
    // Calls the two functions directly, without the watch. While the player's choice stands, both
    // must leave the preset alone and write nothing under kAutoKey.
    graphics_setting::StepAuto(QualityPreset::Low);
    graphics_setting::SettleAuto(QualityPreset::Low);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::High);
    EXPECT_EQ(settings().GetString(graphics_setting::kAutoKey), std::nullopt);
    EXPECT_EQ(settings().GetString(graphics_setting::kKey), "high");

    // Auto chosen again starts afresh from the renderer's suggestion and judges.
    graphics_setting::Choose(Choice::Auto);
    EXPECT_TRUE(graphics_setting::AutoJudging());
    // The same machine that couldn't move a chosen High now takes Auto down to Low, where it
    // settles although 20 frames a second is still slow, as there is no lower preset to try.
    Drive(tooSlow, 20.0);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::Low);
    EXPECT_EQ(settings().GetString(graphics_setting::kAutoKey), "low");
}

}  // namespace
}  // namespace hh
