// The graphics preset: its default from the GL renderer string, the remembered choice
// in the user settings file (never among the progress keys).

#include <gtest/gtest.h>

#include "engine/render/graphics_quality.h"
#include "engine/store/progress_store.h"
#include "engine/store/user_settings.h"
#include "game/state/graphics_setting.h"

namespace hh {
namespace {

// The current preset and the user settings are shared by the process. Each test starts with empty
// stores, and afterwards the preset goes back to High so that later tests do not inherit a lower
// one.
class GraphicsSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserSettings::OpenInMemory();
        ProgressStore::OpenInMemory();
    }
    void TearDown() override {
        GraphicsQuality::SetCurrent(QualityPreset::High);
        UserSettings::OpenInMemory();
    }
};

// The Radeon row mentions LLVM but is hardware, so that word alone must not count as a software
// renderer. An unknown or empty name gets High.
TEST_F(GraphicsSettingTest, SoftwareRenderersDefaultToMediumHardwareToHigh) {
    const struct {
        const char* renderer;
        QualityPreset preset;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", QualityPreset::Medium},
        {"softpipe", QualityPreset::Medium},
        {"Google SwiftShader", QualityPreset::Medium},
        {"GDI Generic", QualityPreset::Medium},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", QualityPreset::High},
        {"Mali-G78", QualityPreset::High},
        {"", QualityPreset::High},
    };
    // All rows share one settings store. If Restore saved the default it picked, the Medium of the
    // first row would come back for the hardware rows.
    for (const auto& c : cases) {
        EXPECT_EQ(graphics_setting::Restore(c.renderer), c.preset) << c.renderer;
        EXPECT_EQ(GraphicsQuality::CurrentPreset(), c.preset) << "applied: " << c.renderer;
    }
}

TEST_F(GraphicsSettingTest, AChoiceAppliesAtOnceAndIsRememberedOutsideTheProgress) {
    graphics_setting::Set(QualityPreset::Low);
    EXPECT_EQ(graphics_setting::Get(), QualityPreset::Low);
    EXPECT_FALSE(GraphicsQuality::Current().shadows);
    EXPECT_EQ(UserSettings::Current().GetString(graphics_setting::kKey), "low");
    // An absent progress key reads as 0, which shows that the choice was not written there.
    EXPECT_EQ(ProgressStore::Instance().GetInt(graphics_setting::kKey), 0) << "not a progress key";

    // Next start, on a software renderer: the remembered choice wins over the default.
    GraphicsQuality::SetCurrent(QualityPreset::High);
    // The current preset was just put to High by hand, so Low can only come from the stored
    // setting.
    EXPECT_EQ(graphics_setting::Restore("llvmpipe"), QualityPreset::Low);
}

TEST_F(GraphicsSettingTest, ARememberedValueThatIsNoPresetFallsBackToTheDefault) {
    // The stored word must match exactly: capitals, an empty text and a digit are all ignored.
    for (const char* bad : {"ultra", "", "LOW", "1"}) {
        UserSettings::Current().SetString(graphics_setting::kKey, bad);
        EXPECT_EQ(graphics_setting::Restore("llvmpipe"), QualityPreset::Medium) << bad;
    }
    // A number under the key is no valid choice either. With a hardware renderer the default is
    // now High.
    UserSettings::Current().SetInt(graphics_setting::kKey, 2);
    EXPECT_EQ(graphics_setting::Restore("Mali-G78"), QualityPreset::High);
}

}  // namespace
}  // namespace hh
