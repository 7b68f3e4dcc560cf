#include "engine/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/headless_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "tests/core/engine_fixture.h"

namespace hh {
namespace {


// A screen with two buttons of its own ("Hud1", "Hud2", no panel: the keys belong to
// the game) and a hidden modal panel: a full-screen shade holding a 2×2 grid
//   A B
//   C D
// plus a hidden button "Hidden" and one under a non-interactable flag, "Off".
class FocusTest : public test::SceneWithClock {
protected:
    FocusTest() : input(engine.AddSystem<HeadlessInput>()) {
        canvas = &engine.ActiveScene().CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Stretch(*canvas);
        MakeButton(*canvas, "Hud1", {100, 650});
        MakeButton(*canvas, "Hud2", {300, 650});
        panel = &canvas->CreateChild("Panel");
        Stretch(*panel);
        panel->AddComponent<Image>([](Image& i) { i.color = glm::vec4(0, 0, 0, 0.5f); });
        MakeButton(*panel, "A", {500, 450});
        MakeButton(*panel, "B", {780, 450});
        MakeButton(*panel, "C", {500, 270});
        MakeButton(*panel, "D", {780, 270});
        MakeButton(*panel, "Hidden", {640, 600}).gameObject().SetActive(false);
        MakeButton(*panel, "Off", {640, 100}).interactable = false;
        panel->SetActive(false);
    }
    static void Stretch(GameObject& go) {
        go.AddComponent<RectTransform>([](RectTransform& r) {
            r.anchorMin = glm::vec2(0.0f);
            r.anchorMax = glm::vec2(1.0f);
            r.sizeDelta = glm::vec2(0.0f);
        });
    }
    Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 centre) {
        GameObject& go = parent.CreateChild(name);
        go.AddComponent<RectTransform>([&](RectTransform& r) {
            r.anchorMin = r.anchorMax = glm::vec2(0.0f);
            r.anchoredPosition = centre;
            r.sizeDelta = {160, 80};
        });
        go.AddComponent<Image>();
        Button& b = go.AddComponent<Button>();
        b.onClick = [this, name] { clicked.push_back(name); };
        return b;
    }
    void Tap(Key k) {
        input.TapKey(k);
        StepFrames(1);
    }
    void Tap(GamepadButton b) {
        input.PressButton(b);
        input.ReleaseButton(b);
        StepFrames(1);
    }
    std::string Focused() const {
        Button* b = input.Focus().Focused();
        return b ? b->gameObject().name : "";
    }

    HeadlessInput& input;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    std::vector<std::string> clicked;
};

TEST_F(FocusTest, WithoutAPanelTheKeysStayTheGames) {
    input.PressKey(Key::Left);
    StepFrames(1);
    EXPECT_EQ(Focused(), "");
    EXPECT_TRUE(input.GetKeyDown(Key::Left)) << "still steers";
    input.ReleaseKey(Key::Left);
    Tap(Key::Return);
    EXPECT_TRUE(clicked.empty());
}

TEST_F(FocusTest, ArrowsWalkThePanelAndWrapEnterPresses) {
    panel->SetActive(true);
    input.PressKey(Key::Down);
    StepFrames(1);
    EXPECT_EQ(Focused(), "A") << "the first key shows the focus on the top-left button";
    EXPECT_FALSE(input.GetKeyDown(Key::Down)) << "a key the focus used is not the game's";
    EXPECT_TRUE(input.GetKey(Key::Down));
    input.ReleaseKey(Key::Down);
    StepFrames(1);

    struct Case {
        Key key;
        const char* to;
    };
    // Hidden and non-interactable buttons are never visited; the edges wrap round.
    const Case walk[] = {{Key::Right, "B"}, {Key::Down, "D"}, {Key::Down, "B"}, {Key::Left, "A"},
                         {Key::Left, "B"},  {Key::Up, "D"},   {Key::Left, "C"}};
    for (const Case& c : walk) {
        Tap(c.key);
        EXPECT_EQ(Focused(), c.to);
    }
    EXPECT_TRUE(input.Focus().Focused()->IsFocused());
    Tap(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"C"});
}

// Down pressed three times before the next frame walks three rows, as three presses.
TEST_F(FocusTest, ThreePressesInOneFrameMoveTheFocusThreeTimes) {
    panel->SetActive(true);
    Tap(Key::Right);  // shows the ring on A
    ASSERT_EQ(Focused(), "A");
    for (int i = 0; i < 3; ++i) input.TapKey(Key::Right);
    StepFrames(3);
    EXPECT_EQ(Focused(), "B") << "A, B, A, B";
    for (int i = 0; i < 3; ++i) input.TapKey(Key::Return);
    StepFrames(3);
    EXPECT_EQ(clicked, (std::vector<std::string>{"B", "B", "B"}));
}

TEST_F(FocusTest, AButtonsOwnChoiceOfWhereTheFocusGoesWinsWhileItCanBeReached) {
    panel->SetActive(true);
    auto button = [&](const char* name) { return panel->FindChild(name)->GetComponent<Button>(); };
    // Just A's down and right are set. Moves from the other buttons, and A's own when its choice
    // is hidden, go by position.
    button("A")->navigation.down = Handle<Button>(button("D"));
    button("A")->navigation.right = Handle<Button>(button("Hidden"));
    Tap(Key::Down);
    ASSERT_EQ(Focused(), "A");
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "D") << "the chosen button, not the nearest below";
    Tap(Key::Up);
    EXPECT_EQ(Focused(), "B") << "the way back is the nearest, unless chosen too";
    Tap(Key::Left);
    Tap(Key::Right);
    EXPECT_EQ(Focused(), "B") << "a hidden choice falls back to the nearest";
    button("D")->gameObject().SetActive(false);
    Tap(Key::Left);
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusTest, GamepadDPadStickAndSouthDoTheSame) {
    panel->SetActive(true);
    input.ConnectGamepad();
    Tap(GamepadButton::DPadRight);  // shows the focus
    EXPECT_EQ(Focused(), "A");
    Tap(GamepadButton::DPadRight);
    EXPECT_EQ(Focused(), "B");
    input.SetLeftStick({0.0f, -1.0f});
    StepFrames(1);
    StepFrames(1);  // held over: one push moves once
    EXPECT_EQ(Focused(), "D");
    input.SetLeftStick({0.0f, 0.0f});
    StepFrames(1);
    Tap(GamepadButton::South);
    EXPECT_EQ(clicked, std::vector<std::string>{"D"});
}

TEST_F(FocusTest, APanelOnTopTakesTheFocusAndClosingItGivesItBack) {
    // The focus starts in a panel of its own (a FocusScope, not a shade) ...
    GameObject& menu = canvas->CreateChild("Menu");
    Stretch(menu);
    FocusScope& scope = menu.AddComponent<FocusScope>();
    MakeButton(menu, "Left", {200, 100});
    Button& right = MakeButton(menu, "Right", {1000, 100});
    scope.firstFocus = Handle<Button>(right);
    Tap(Key::Up);
    EXPECT_EQ(Focused(), "Right") << "the scope's first focus";
    Tap(Key::Left);
    EXPECT_EQ(Focused(), "Left");

    // ... a modal panel opens over it: its buttons cover the others.
    GameObject& popup = canvas->CreateChild("Popup");
    Stretch(popup);
    popup.AddComponent<Image>();
    MakeButton(popup, "Yes", {500, 360});
    MakeButton(popup, "No", {780, 360});
    StepFrames(5);  // a few frames at most
    EXPECT_EQ(Focused(), "Yes");
    EXPECT_FALSE(menu.GetComponentInChildren<Button>()->IsFocused());
    Tap(Key::Right);
    EXPECT_EQ(Focused(), "No");
    popup.SetActive(false);
    StepFrames(1);
    EXPECT_EQ(Focused(), "Left") << "back where it was, at once";

    // The mouse going down drops the ring.
    input.FingerDown(0, {5, 5});
    StepFrames(1);
    EXPECT_EQ(Focused(), "");
}

// A panel shrinking away (its close animation, still shown) is gone for the keys at
// once: a key meant for the game beneath works, and one meant for the panel beneath acts
// from where its focus was, instead of being spent on the closing panel or on finding
// the ring again.
TEST_F(FocusTest, AClosingPanelLetsKeysThroughAtOnce) {
    GameObject& menu = canvas->CreateChild("Menu");
    Stretch(menu);
    FocusScope& scope = menu.AddComponent<FocusScope>();
    MakeButton(menu, "Left", {200, 100});
    scope.firstFocus = Handle<Button>(MakeButton(menu, "Right", {1000, 100}));
    Tap(Key::Up);
    Tap(Key::Left);
    ASSERT_EQ(Focused(), "Left");

    GameObject& top = engine.ActiveScene().CreateObject("Top");
    top.AddComponent<Canvas>([](Canvas& c) { c.sortingOrder = 1; });
    Stretch(top);
    top.AddComponent<Image>();
    MakeButton(top, "No", {640, 360});
    StepFrames(5);
    ASSERT_EQ(Focused(), "No");
    const Canvas& beneath = *canvas->GetComponent<Canvas>();
    EXPECT_TRUE(ui::CoveredByModal(engine, beneath));

    ui::SetClosing(top, true);
    EXPECT_TRUE(top.ActiveSelf());
    EXPECT_FALSE(ui::CoveredByModal(engine, beneath)) << "the game's keys work while it shrinks";
    Tap(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"Left"}) << "Enter pressed where the focus was";

    ui::SetClosing(top, false);  // shown again
    EXPECT_TRUE(ui::CoveredByModal(engine, beneath));
    clicked.clear();
    StepFrames(5);
    Tap(Key::Return);
    EXPECT_EQ(clicked, std::vector<std::string>{"No"});
}

TEST_F(FocusTest, EscapeAndBClosePanelsThatAskForIt) {
    panel->SetActive(true);
    Tap(Key::Escape);
    EXPECT_TRUE(input.GetKeyDown(Key::Escape)) << "a shade without a scope leaves Escape to its owner";

    int backs = 0;
    FocusScope& scope = panel->AddComponent<FocusScope>();
    scope.onBack = [&] {
        ++backs;
        panel->SetActive(false);
    };
    Tap(Key::Escape);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)) << "used by the panel";
    EXPECT_FALSE(panel->ActiveSelf());
    Tap(Key::Escape);
    EXPECT_EQ(backs, 1) << "no panel left";
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));

    // The scope and its handler outlast the hiding, so East finds the same onBack and raises the
    // count from 1 to 2.
    panel->SetActive(true);
    input.ConnectGamepad();
    Tap(GamepadButton::East);
    EXPECT_EQ(backs, 2);
}

}  // namespace
// A panel with a chosen first button that comes up while the player is on the keys (or
// has touched nothing yet) rings that button at once, so the first Enter presses it; after
// the mouse or a finger it shows no ring until a key is pressed.
TEST_F(FocusTest, APanelOpenedFromTheKeysRingsItsFirstButtonAtOnce) {
    panel->AddComponent<FocusScope>([&](FocusScope& f) {
        f.firstFocus = Handle<Button>(panel->FindChild("D")->GetComponent<Button>());
    });
    struct Case {
        const char* lastInput;
        std::function<void()> use;
        const char* ringAtOpen;
        std::vector<std::string> firstEnterPresses;
    };
    const Case cases[] = {
        {"nothing yet", [] {}, "D", {"D"}},
        {"a key", [&] { Tap(Key::W); }, "D", {"D"}},
        {"a finger", [&] {
             input.FingerDown(0, {5, 5});
             StepFrames(1);
             input.FingerUp(0, {5, 5});
             StepFrames(1);
         }, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastInput);
        c.use();
        clicked.clear();
        panel->SetActive(true);
        StepFrames(1);
        EXPECT_EQ(Focused(), c.ringAtOpen);
        Tap(Key::Return);
        EXPECT_EQ(clicked, c.firstEnterPresses);
        panel->SetActive(false);
        StepFrames(1);
        input.Focus().Clear();
    }
}

// A row of small buttons spread wide under a wide one is the next stop going down, even
// where a button further down stands better lined up (the settings panels' graphics row
// between the backing-assist button and the frame-rate row); and a button of the same
// row is the next stop sideways, before a nearer one of another row.
TEST_F(FocusTest, TheNextRowIsNeverJumpedOver) {
    GameObject& rows = canvas->CreateChild("Rows");
    Stretch(rows);
    rows.AddComponent<Image>([](Image& i) { i.color = glm::vec4(0, 0, 0, 0.5f); });
    auto sized = [&](const std::string& name, glm::vec2 centre, glm::vec2 size) {
        Button& b = MakeButton(rows, name, centre);
        b.gameObject().GetComponent<RectTransform>()->sizeDelta = size;
        return &b;
    };
    Button* wide = sized("Wide", {640, 500}, {580, 80});
    sized("RowLeft", {470, 420}, {90, 56});
    sized("RowRight", {810, 420}, {90, 56});
    sized("Below", {650, 350}, {96, 56});
    Button* plus = sized("Plus", {860, 250}, {96, 96});
    sized("Minus", {420, 250}, {96, 96});
    sized("Middle", {640, 100}, {250, 84});
    StepFrames(1);

    input.Focus().Focus(*wide);
    Tap(Key::Down);
    EXPECT_TRUE(Focused() == "RowLeft" || Focused() == "RowRight") << Focused();
    input.Focus().Focus(*plus);
    Tap(Key::Left);
    EXPECT_EQ(Focused(), "Minus");
}

}  // namespace hh
