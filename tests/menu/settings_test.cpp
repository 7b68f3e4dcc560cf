// The main menu's language control and settings panel, the notice widgets and what the
// host answers them, erasing progress, the loading bar and keeping the screen awake.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/audio/audio_listener.h"
#include "engine/core/asset_dir.h"
#include "engine/store/user_settings.h"
#include "game/menu/erase_progress_dialog.h"
#include "game/menu/language_switch.h"
#include "engine/render/graphics_quality.h"
#include "engine/ui/image.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"
#include "game/state/graphics_setting.h"
#include "game/notices/desktop_notice_answers.h"
#include "game/notices/notice_widget.h"
#include "game/state/game_texts.h"
#include "menu/menu_scene_fixture.h"
#include "store/temp_dir.h"

namespace hh::test {
namespace {

namespace fs = std::filesystem;
namespace keys = progress_keys;

// Drives the real menu through its named buttons and checks what a player would see, what is saved
// and what the host was asked or told to open. A test prepares the save, the language and the
// host's answers, opens the menu, then presses buttons and runs frames or seconds before reading
// the screen. The language helpers compare the texts on show with the current language, so they
// work on whichever panel is up. User settings, audio volume, the graphics choice and the open
// progress store are reached through static calls, so tests that change them put them back at the
// end.
class Settings : public MenuScene {
protected:
    // Page answers such as "privacy/English.html" are relative, and the host resolves them under
    // this folder. The notice test expects a file address built from the same folder.
    Settings() { host->SetInstalledFolder(AssetDir()); }

    // Every text a player sees now.
    std::vector<std::string> VisibleTexts() {
        // A text under a hidden panel is left out even if its own object is on, because activity
        // is judged through the whole hierarchy.
        std::vector<std::string> out;
        for (Text* t : engine.ActiveScene().FindObjectsOfType<Text>(false))
            if (t->gameObject().ActiveInHierarchy() && !t->text.empty()) out.push_back(t->text);
        return out;
    }
    static bool HasChinese(const std::string& s) {
        // Looks at UTF-8 lead bytes: E3 to E9 begin U+3000 to U+9FFF, and EF covers the full-width
        // forms. "中" is E4 B8 AD and matches on its first byte, while the "·" in level titles is
        // C2 B7 and does not. Continuation bytes stop at BF, so they cannot match. The unsigned
        // type matters, as a signed char would make these bytes negative.
        for (unsigned char c : s)
            if ((c >= 0xE3 && c <= 0xE9) || c == 0xEF) return true;
        return false;
    }
    static const std::set<std::string>& EnglishWords() {
        // Built once, on the first call, from the table's values rather than its keys. A missing
        // file or a value that is not a string throws here instead of leaving an empty set that
        // would let any text pass.
        static const std::set<std::string> words = [] {
            std::set<std::string> w;
            std::ifstream in(std::string(GameTextDir()) + "/English.json");
            const nlohmann::json table = nlohmann::json::parse(in);
            for (auto it = table.begin(); it != table.end(); ++it) w.insert(it.value().get<std::string>());
            return w;
        }();
        return words;
    }
    // In English no text on screen is Chinese; in Chinese none is an English table
    // word (a language's own name on its button aside).
    void ExpectAllIn(const std::string& language) {
        for (const std::string& t : VisibleTexts()) {
            // These two labels stay the same in both languages, so either one would fail one of
            // the checks below.
            if (t == "English" || t == "中文") continue;
            if (language == "English") {
                EXPECT_FALSE(HasChinese(t)) << t;
            } else {
                // Whole texts are compared with whole table values, so a number that is not an
                // English entry passes in Chinese.
                EXPECT_EQ(EnglishWords().count(t), 0u) << t;
            }
        }
    }
    // Switches the language on the panel as it stands and checks the very next frame.
    void SwitchBothWays(const char* panel) {
        SCOPED_TRACE(panel);
        // English comes first and Chinese last, so the panel is left in Chinese. The loading text
        // checked later in the long language test relies on that. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_TRUE(LanguageSwitch::Choose("English"));
        Frames(1);
        ExpectAllIn("English");
        ASSERT_TRUE(LanguageSwitch::Choose("Chinese"));
        Frames(1);
        ExpectAllIn("Chinese");
    }
    // Both pointers are dereferenced unchecked, so the name must belong to an object that carries
    // a NoticeWidget.
    NoticeWidget& Widget(const std::string& name) { return *Obj(name)->GetComponent<NoticeWidget>(); }
    void OpenSettings() {
        ASSERT_TRUE(Press("Settings"));
        Frames(1);
    }
    void CloseSettings() {
        ASSERT_TRUE(Press("Close"));
        Frames(1);
    }
};

TEST_F(Settings, TheLanguageControlIsOnTheFirstFrameInBothScriptsAndTheFirstRunIsChinese) {
    OpenMenu();  // a first run
    EXPECT_EQ(Localization::Of(engine).Current(), "Chinese");
    ASSERT_TRUE(Shown("English"));
    ASSERT_TRUE(Shown("Chinese"));
    // Each button names its language in that language's own script, so a player can find it
    // whatever the current language is.
    EXPECT_EQ(Obj("English")->FindChild("Label")->GetComponent<Text>()->text, "English");
    EXPECT_EQ(Obj("Chinese")->FindChild("Label")->GetComponent<Text>()->text, "中文");
    ExpectAllIn("Chinese");
}

TEST_F(Settings, EveryVisibleTextFollowsTheLanguageAtOnceOnEveryPanelAndTheChoiceIsKept) {
    // Set before the menu opens so that the notice widgets have something to show and their texts
    // come under the check. "local" keeps erasing inside the game, which the confirmation dialog
    // below needs; a web address would open a page instead.
    host->answers = {{"ServiceEmail", "help@hitchhaul.example"},
                     {"PrivacyPolicy", "privacy/English.html"},
                     {"MoreGames", "https://hitchhaul.example/games"},
                     {"AccountDeletion", "local"},
                     {"RateUs", "https://hitchhaul.example/rate"}};
    ReturningPlayer();
    LanguageSwitch::Choose("Chinese");
    OpenMenu();
    SwitchBothWays("main screen");
    OpenSettings();
    SwitchBothWays("settings");
    ASSERT_TRUE(Press("EraseProgress"));
    Frames(1);
    SwitchBothWays("erase confirmation");
    ASSERT_TRUE(Press("EraseNo"));
    CloseSettings();
    EnterGarage();
    SwitchBothWays("garage, owned truck");
    // Steps to a truck the player does not own and cannot afford, so that the sale texts and the
    // coins dialog can be checked. LastBus then goes back to the owned truck before SelectBus
    // moves on to the levels.
    ASSERT_TRUE(Press("NextBus"));
    SwitchBothWays("garage, truck for sale");
    ASSERT_TRUE(Press("BuyBus"));
    SwitchBothWays("not enough coins");
    ASSERT_TRUE(Press("MoneyNo"));
    ASSERT_TRUE(Press("LastBus"));
    ASSERT_TRUE(Press("SelectBus"));
    Wait(1.3);
    SwitchBothWays("level selection");
    menu().ExitGame();
    Wait(0.3);
    SwitchBothWays("exit dialog");
    ASSERT_TRUE(Press("No"));
    Wait(0.3);
    ASSERT_TRUE(Press("Level1"));
    // One second into a five-second load, so the loading screen is still up while the language
    // changes.
    Wait(1.0);
    SwitchBothWays("loading");
    EXPECT_EQ(menu().loading_level_text->text, "关卡 1 · 北市场");

    // Chosen on the main screen, kept with the save: the next menu opens in English.
    engine.LoadScene("MainMenu");
    Frames(1);
    // Uses the real button here, where the steps above called LanguageSwitch directly.
    ASSERT_TRUE(Press("English"));
    Frames(1);
    ExpectAllIn("English");
    EXPECT_EQ(store().GetSetting(Localization::kSettingName), "English");
    // Opened again with no language chosen in between, so English can come only from what was
    // stored.
    OpenMenu();
    ExpectAllIn("English");
    EXPECT_EQ(PriceText(), "Owned");
}

TEST_F(Settings, SoundTakesEffectAtOnceThroughTheAudioKey) {
    ReturningPlayer();
    OpenMenu();
    // Starts from a known volume, as an earlier test may have left another one behind.
    AudioListener::SetVolume(1.0f);
    OpenSettings();
    GameObject& label = *Obj("Sound")->FindChild("Label");
    EXPECT_EQ(label.GetComponent<Text>()->text, MenuText("sound_off"));  // "Audio" never written
    // The first press takes the key from unwritten to 1 and the second from 1 to 0. Volume and
    // label must follow within the press itself, as no frame is run in between.
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(store().GetInt(keys::kAudio), 1);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 1.0f);
    EXPECT_EQ(label.GetComponent<Text>()->text, MenuText("sound_on"));
    ASSERT_TRUE(Press("Sound"));
    EXPECT_EQ(store().GetInt(keys::kAudio), 0);
    EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.0f);
    CloseSettings();
    EXPECT_TRUE(Shown("MenuButtons"));
    EXPECT_FALSE(Shown("SettingsPanel"));
    AudioListener::SetVolume(1.0f);
}

TEST_F(Settings, TheGraphicsPresetAndFrameCapApplyAtOnceAndAreRemembered) {
    UserSettings::OpenInMemory();
    // The settings are empty at this point, so Restore must fall back to Auto and a cap of 60.
    // With this software renderer Auto draws at low, which its label has to say.
    graphics_setting::Restore("llvmpipe (LLVM 15.0.6, 256 bits)", 2);
    ReturningPlayer();
    OpenMenu();
    OpenSettings();
    // The chosen button is told apart by its exact gold colour. Objects are looked up on each
    // call, so the lambdas read the present state.
    auto lit = [&](const char* name) { return Obj(name)->GetComponent<Image>()->color == menu_widgets::palette::kGold; };
    auto words = [&](const char* name) { return Obj(name)->FindChild("Label")->GetComponent<Text>()->text; };
    EXPECT_TRUE(lit("GraphicsAuto"));
    EXPECT_TRUE(lit("FrameCap60"));
    EXPECT_EQ(words("GraphicsAuto"), MenuText("graphics_auto_low")) << "Auto says what it draws with";
    // Changes what Auto draws with, not the player's choice: the label goes from low to medium
    // while Auto stays chosen.
    graphics_setting::StepAuto(QualityPreset::Medium);  // Auto's judge moved
    Frames(1);
    EXPECT_EQ(words("GraphicsAuto"), MenuText("graphics_auto_medium"));

    ASSERT_TRUE(Press("GraphicsLow"));
    ASSERT_TRUE(Press("FrameCapOff"));
    Frames(1);
    EXPECT_EQ(GraphicsQuality::CurrentPreset(), QualityPreset::Low);
    EXPECT_FALSE(GraphicsQuality::Current().shadows);
    EXPECT_EQ(GraphicsQuality::FrameCap(), 0);
    EXPECT_EQ(UserSettings::Current().GetString(graphics_setting::kKey), "low");
    // No cap is stored as the number 0, while the preset is stored as a word.
    EXPECT_EQ(UserSettings::Current().GetInt(graphics_setting::kFrameCapKey), 0);
    EXPECT_TRUE(lit("GraphicsLow"));
    EXPECT_FALSE(lit("GraphicsAuto"));
    EXPECT_TRUE(lit("FrameCapOff"));
    EXPECT_FALSE(lit("FrameCap60"));
    EXPECT_EQ(words("GraphicsAuto"), MenuText("graphics_auto")) << "not chosen: Auto alone";
    graphics_setting::Choose(graphics_setting::Choice::High);  // as a run without a window has it
    // Fresh settings again, so nothing chosen in this test stays in them.
    UserSettings::OpenInMemory();
}

// Each widget asks the host every time it is shown: "-1" hides it, an address is
// shown, a page opens when pressed, a page the game would not open hides it.
TEST_F(Settings, NoticeWidgetsAskTheHostAtEveryShowing) {
    ReturningPlayer();
    OpenMenu();
    struct Case {
        const char* widget;
        // The widget's object name and the question it puts to the host can differ:
        // PrivacyPolicyNotice asks "PrivacyPolicy".
        const char* question;
        std::string answer;
        bool shown;
        std::string opens;  // when pressed; empty: nothing
    };
    // canonical gives an absolute path with links resolved, which is the form the opened address
    // must have.
    const std::string privacyUrl = "file://" + fs::canonical(AssetDir()).string() + "/privacy/English.html";
    // The rows run in order on one open menu. ServiceEmail goes hidden, shown, hidden, so a widget
    // that kept its previous answer would fail. The refused pages are a plain http address and a
    // path that climbs out of the folder.
    const Case cases[] = {
        {"ServiceEmail", "ServiceEmail", "-1", false, ""},
        {"ServiceEmail", "ServiceEmail", "help@hitchhaul.example", true, ""},
        {"ServiceEmail", "ServiceEmail", "not an address", false, ""},
        {"PrivacyPolicyNotice", "PrivacyPolicy", "privacy/English.html", true, privacyUrl},
        {"PrivacyPolicyNotice", "PrivacyPolicy", "-1", false, ""},
        {"MoreGamesNotice", "MoreGames", "https://hitchhaul.example/games", true, "https://hitchhaul.example/games"},
        {"MoreGamesNotice", "MoreGames", "http://hitchhaul.example/games", false, ""},
        {"MoreGamesNotice", "MoreGames", "../../../etc/passwd", false, ""},
        {"EraseProgressNotice", "AccountDeletion", "https://hitchhaul.example/delete", true,
         "https://hitchhaul.example/delete"},
        {"EraseProgressNotice", "AccountDeletion", "-1", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.widget) + " <- " + c.answer);
        host->answers[c.question] = c.answer;
        // Both records are emptied so that the count and the opened pages belong to this row
        // alone.
        host->asked.clear();
        host->opened.clear();
        OpenSettings();
        EXPECT_EQ(std::count(host->asked.begin(), host->asked.end(), c.question), 1);
        NoticeWidget& w = Widget(c.widget);
        EXPECT_EQ(w.Visible(), c.shown);
        EXPECT_EQ(w.body->ActiveInHierarchy(), c.shown);
        if (std::string(c.question) == "ServiceEmail" && c.shown) {
            EXPECT_EQ(Obj("Address")->GetComponent<Text>()->text, c.answer);
        }
        // Pressed through the widget itself, so hidden ones are pressed too and must open nothing.
        // A shown ServiceEmail opens nothing either.
        w.Press();
        EXPECT_EQ(host->opened, c.opens.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.opens});
        CloseSettings();
    }
}

TEST_F(Settings, RateUsOpensTheGamesPageAndIsHiddenWithoutOne) {
    ReturningPlayer();
    OpenMenu();
    EXPECT_FALSE(Shown("MainRateUs"));
    host->answers["RateUs"] = "https://hitchhaul.example/rate";
    OpenSettings();
    CloseSettings();  // the main screen shown again asks again
    ASSERT_TRUE(Shown("MainRateUs"));
    ASSERT_TRUE(Press("MainRateUs"));
    EXPECT_EQ(host->opened, std::vector<std::string>{"https://hitchhaul.example/rate"});
}

TEST_F(Settings, TheDesktopAnswersFromTheSettingsFileWithDefaultsForAGameWithoutAnAccount) {
    UserSettings::OpenInMemory();
    LanguageSwitch::Choose("Chinese");
    // The default page follows the current language. Its name is relative to the asset folder, so
    // a page for both languages must exist there.
    EXPECT_EQ(DesktopNoticeAnswer("PrivacyPolicy"), "privacy/Chinese.html");
    EXPECT_TRUE(fs::is_regular_file(fs::path(AssetDir()) / "privacy/Chinese.html"));
    EXPECT_TRUE(fs::is_regular_file(fs::path(AssetDir()) / "privacy/English.html"));
    EXPECT_EQ(DesktopNoticeAnswer("AccountDeletion"), "local");
    // No answer at all is nullopt, which is distinct from the "-1" that a settings entry can give.
    for (const char* hidden : {"ServiceEmail", "MoreGames", "RateUs"}) EXPECT_EQ(DesktopNoticeAnswer(hidden), std::nullopt);
    // An entry named "host." plus the question replaces the default, and its text is passed on
    // unchanged, "-1" included.
    UserSettings::Current().SetString("host.RateUs", "https://hitchhaul.example/rate");
    UserSettings::Current().SetString("host.AccountDeletion", "-1");
    EXPECT_EQ(DesktopNoticeAnswer("RateUs"), "https://hitchhaul.example/rate");
    EXPECT_EQ(DesktopNoticeAnswer("AccountDeletion"), "-1");
    UserSettings::OpenInMemory();
}

// Erasing keeps the old save as a dated backup beside it and starts afresh, in the
// language the player had; "No" changes nothing.
TEST_F(Settings, ErasingProgressKeepsABackupAndStartsAFreshSave) {
    // A real folder is needed because the backup is a file beside the save. The store is opened
    // there before the player's progress is written.
    testing::TempDir dir;
    ProgressStore::Open(dir.str());
    ReturningPlayer(54321);
    // These values differ from a fresh save's, which has 1 and 0 here and a balance of 1000, so
    // the reset shows in each of them.
    store().SetInt("Voltrak4", 0);
    store().SetInt(keys::kLevelLocked, 7);
    LanguageSwitch::Choose("English");
    host->answers["AccountDeletion"] = "local";
    OpenMenu();
    OpenSettings();

    ASSERT_TRUE(Press("EraseProgress"));
    ASSERT_TRUE(Shown("EraseDialog"));
    ASSERT_TRUE(Press("EraseNo"));
    EXPECT_FALSE(Shown("EraseDialog"));
    EXPECT_EQ(Balance(), 54321);

    ASSERT_TRUE(Press("EraseProgress"));
    ASSERT_TRUE(Press("EraseYes"));
    EXPECT_EQ(Balance(), 1000);
    EXPECT_EQ(store().GetInt("Voltrak4"), 1);
    EXPECT_EQ(store().GetInt(keys::kLevelLocked), 0);
    EXPECT_EQ(store().GetInt(keys::kRunningFirstTime), 6676);
    // The language is stored with the save, so it has to be carried over into the new one.
    EXPECT_EQ(Localization::Of(engine).Current(), "English");
    EXPECT_EQ(fs::path(store().Path()), dir.path() / ProgressStore::kFileName);

    // Counts files whose name begins with the backup prefix; rfind with position 0 can match only
    // at the start. SQLite's -wal and -shm side files would share that prefix and are skipped, so
    // one backup counts once.
    std::vector<fs::path> backups;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("progress.db.backup-", 0) == 0 &&
            e.path().extension() != ".db-wal" && e.path().string().find("-wal") == std::string::npos &&
            e.path().string().find("-shm") == std::string::npos)
            backups.push_back(e.path());
    ASSERT_EQ(backups.size(), 1u);
    // The backup is the whole old save.
    testing::TempDir check;
    // Copied under the store's usual file name, as OpenAt is given a folder rather than a file.
    // The main file travels alone, so anything still held in a side file would be missing from the
    // values read below.
    fs::copy_file(backups[0], check.path() / ProgressStore::kFileName);
    auto old = ProgressStore::OpenAt(check.str());
    EXPECT_EQ(old->GetInt(keys::kPlayerEarning), 54321);
    EXPECT_EQ(old->GetInt(keys::kLevelLocked), 7);
    old.reset();

    ASSERT_TRUE(Press("EraseOk"));  // the menu opens afresh on the new save
    Frames(2);
    EXPECT_TRUE(Shown("MenuButtons"));
    EXPECT_FALSE(Shown("EraseDialog"));
    EXPECT_EQ(BalanceText(), "1000");
    // Moves the store off the temporary folder before that folder's object goes out of scope.
    ProgressStore::OpenInMemory();
}

TEST_F(Settings, TheLoadingBarFillsAcrossTheFiveSecondsWithTheLevelAndItsPlace) {
    ReturningPlayer();
    store().SetInt(keys::kLevelLocked, 2);
    LanguageSwitch::Choose("English");
    OpenMenu();
    EnterLevels();
    ASSERT_TRUE(Press("Level3"));
    EXPECT_EQ(menu().loading_level_text->text, "Level 3 · Old Town");
    // The fill is the bar's right anchor, a fraction from 0 to 1. The reference belongs to the
    // menu scene, so it must not be used once GamePlay has loaded.
    RectTransform& bar = *menu().loading_bar->GetComponent<RectTransform>();
    // 2.5 of 5 seconds gives 0.5, and the tolerance of 0.01 allows 0.05 seconds of frame rounding.
    Wait(2.5);
    EXPECT_NEAR(bar.anchorMax.x, 0.5f, 0.01f);
    EXPECT_NEAR(menu().LoadingProgress(), 0.5f, 0.01f);
    // 4.9 seconds in, the fill is about 0.98 and the menu is still the active scene. The last wait
    // brings the total to 5.1, just past the change.
    Wait(2.4);
    EXPECT_GT(bar.anchorMax.x, 0.97f);
    EXPECT_EQ(engine.ActiveSceneName(), "MainMenu");
    Wait(0.2);
    EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
}

TEST_F(Settings, TheMenuKeepsTheScreenAwakeFromItsStart) {
    // Checked before the menu exists, so the later true must come from opening it.
    EXPECT_FALSE(engine.ScreenKeptAwake());
    OpenMenu();
    EXPECT_TRUE(engine.ScreenKeptAwake());
}

}  // namespace
}  // namespace hh::test
