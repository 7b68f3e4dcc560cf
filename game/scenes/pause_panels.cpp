/*
 * Builds the object trees of the pause menu and the settings panel from plain boxes, text and
 * icons. Each builder works in the same order: visible pieces first, then the dialog component on
 * the panel's root, then the click handlers, which need that dialog, and last the root is switched
 * off. An object's name doubles as the command its button sends, so a renamed button sends a
 * different command. Both builders fill one PausePanels with handles, and a final step joins the
 * two dialogs.
 */
#include "game/scenes/pause_panels.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/game_paused_dialog.h"
#include "game/dialogs/settings_dialog.h"
#include "game/menu/graphics_switch.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"

namespace hh {

namespace {

using menu_widgets::Box;
using menu_widgets::Fill;
using menu_widgets::Paint;
using menu_widgets::PressTo;
using menu_widgets::Write;
using namespace menu_widgets::palette;

// Also the colour of the phone's screen in DrawTiltedPhone, so the screen looks like an opening
// onto the option's face.
const glm::vec4 kOptionFace{0.05f, 0.10f, 0.25f, 1.0f};
const glm::vec4 kSlate{0.30f, 0.36f, 0.48f, 1.0f};

// A wide button: its icon at the left, its label in the rest.
Button& WideButton(GameObject& parent, const std::string& name, float y, glm::vec4 color, const std::string& icon,
                   const std::string& label, float width = 340.0f) {
    const glm::vec2 size(width, 80.0f);
    GameObject& go = Box(parent, name, glm::vec2(0.5f), size, glm::vec2(0.0f, y));
    Paint(go, color, 24.0f);
    GameObject& mark = Box(go, "Icon", glm::vec2(0.0f, 0.5f), glm::vec2(46.0f), glm::vec2(46.0f, 0.0f));
    // Zero alpha leaves the box itself unseen, so only the icon shows.
    Image& img = Paint(mark, glm::vec4(0.0f), 0.0f, false);
    img.icon = icon;
    img.iconColor = kWhite;
    // The label takes what the icon leaves, with 24 units spare at the right. At the default
    // width, 340 − 84 − 24 = 232, centred at 84 + 116 = 200, so it spans 84 to 316; the icon spans
    // 23 to 69.
    const float left = 84.0f, labelWidth = size.x - left - 24.0f;
    Write(Box(go, "Label", glm::vec2(0.0f, 0.5f), glm::vec2(labelWidth, size.y),
              glm::vec2(left + labelWidth * 0.5f, 0.0f)),
          label, {.size = 36.0f, .colour = kWhite, .bold = true, .fitWidth = labelWidth});
    return go.AddComponent<Button>();
}

// `width` is the panel's width, not the bar's. For 520 the bar is 480 wide and the title is fitted
// to 440, which keeps 20 units clear at each step inwards. The bar starts 54 − 42 = 12 units below
// the panel's top edge.
GameObject& Header(GameObject& background, float width, const std::string& title) {
    GameObject& header = Box(background, "Header", glm::vec2(0.5f, 1.0f), glm::vec2(width - 40.0f, 84.0f),
                             glm::vec2(0.0f, -54.0f));
    Paint(header, kGold, 28.0f, false);
    Write(Fill(header, "Title"), title, {.size = 46.0f, .colour = kInk, .bold = true, .fitWidth = width - 80.0f});
    return header;
}

// ---- the pause menu ---------------------------------------------------------------------

void BuildPause(GameObject& canvas, PausePanels& out) {
    GameObject& root = Fill(canvas, "GamePausedDialog");
    Paint(root, kShade, 0.0f);
    const glm::vec2 size(520.0f, 650.0f);
    GameObject& background = Box(root, "BackGround", glm::vec2(0.5f), size, glm::vec2(0.0f));
    // Taken from the dialog's own constant, so the built state and the dialog's idea of closed
    // cannot drift apart.
    background.localScale = glm::vec3(GamePausedDialog::kClosedScale);
    Paint(background, kNavy, 36.0f);
    Header(background, size.x, MenuText("paused"));

    // The rows are 92 units apart and each button is 80 high, which leaves gaps of 12. A further
    // row at this pitch would be centred at −320 and run past the panel's bottom edge at −325.
    Button& resume = WideButton(background, "Resume", 140.0f, kGreen, "play", MenuText("resume"));
    Button& settings = WideButton(background, "Settings", 48.0f, kBlue, "settings", MenuText("settings"));
    Button& fuel = WideButton(background, "BuyFuel", -44.0f, kAmber, "fuel", MenuText("fuel"));
    Button& restart = WideButton(background, "Restart", -136.0f, kOrange, "restart", MenuText("restart"));
    Button& menu = WideButton(background, "GoToMenu", -228.0f, kSlate, "home", MenuText("menu"));

    GamePausedDialog& dialog = root.AddComponent<GamePausedDialog>([&](GamePausedDialog& d) {
        d.backGroundRectTrans = Handle<RectTransform>(background.GetComponent<RectTransform>());
    });
    // Wired only now because PressTo needs the finished dialog; the order of this list has no
    // effect on the layout.
    for (Button* b : {&resume, &fuel, &settings, &restart, &menu}) b->onClick = PressTo(dialog, b->gameObject().name);
    root.SetActive(false);
    out.pause = {Handle<GameObject>(root), Handle<GamePausedDialog>(dialog)};
    out.resumeButton = Handle<Button>(resume);
}

// ---- the settings panel -----------------------------------------------------------------

// The picture of each steering style, drawn inside its option's upper part.
void DrawSteeringWheel(GameObject& art) {
    Paint(Fill(art, "Wheel"), glm::vec4(0.0f), 0.0f, false).icon = "wheel";
}

void DrawButtons(GameObject& art) {
    // Each string serves as both the object's name and its icon's key.
    for (const auto& [name, x] : {std::pair{"left", -30.0f}, std::pair{"right", 30.0f}}) {
        GameObject& b = Box(art, name, glm::vec2(0.5f), glm::vec2(52.0f), glm::vec2(x, 0.0f));
        Image& img = Paint(b, glm::vec4(1.0f, 1.0f, 1.0f, 0.22f), 12.0f, false);
        img.icon = name;
        img.iconColor = kWhite;
    }
}

void DrawTiltedPhone(GameObject& art) {
    GameObject& phone = Box(art, "Phone", glm::vec2(0.5f), glm::vec2(46.0f, 78.0f), glm::vec2(0.0f));
    // A negative angle about z leans the phone clockwise. The screen is the phone's child and
    // leans with it, while the arrows hang from `art` and stay upright.
    phone.localRotation = glm::angleAxis(glm::radians(-24.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    Paint(phone, kWhite, 9.0f, false);
    Paint(Box(phone, "Screen", glm::vec2(0.5f), glm::vec2(36.0f, 58.0f), glm::vec2(0.0f, 2.0f)), kOptionFace, 4.0f,
          false);
    for (const auto& [name, x] : {std::pair{"left", -50.0f}, std::pair{"right", 50.0f}}) {
        GameObject& arrow = Box(art, name, glm::vec2(0.5f), glm::vec2(26.0f), glm::vec2(x, -18.0f));
        Image& img = Paint(arrow, glm::vec4(0.0f), 0.0f, false);
        img.icon = name;
        img.iconColor = kGold;
    }
}

void BuildSettings(GameObject& canvas, PausePanels& out) {
    GameObject& root = Fill(canvas, "SettingsDialog");
    Paint(root, glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 0.0f);
    const glm::vec2 size(700.0f, 680.0f);
    GameObject& background = Box(root, "BackGround", glm::vec2(0.5f), size, glm::vec2(0.0f));
    Paint(background, glm::vec4(glm::vec3(kNavy), 1.0f), 36.0f);  // opaque: the menu beneath does not show through
    Header(background, size.x, MenuText("controls"));

    GameObject& row = Box(background, "Options", glm::vec2(0.5f), glm::vec2(580.0f, 200.0f), glm::vec2(0.0f, 136.0f));
    // Drawn first: the chosen option's face sits on it, edged in gold, with a tick in
    // its corner (the focus ring is a white outline: the two never look alike).
    GameObject& highlighter = Box(row, "HighLighter", glm::vec2(0.5f), glm::vec2(170.0f, 184.0f), glm::vec2(0.0f));
    // Larger than the 152 by 166 faces by (170 − 152) / 2 = 9 units on each side; that margin is
    // the gold edge. Resize the two together.
    Paint(highlighter, kGold, 28.0f, false);

    struct Option {
        const char* name;
        float x;
        const char* label;
        void (*draw)(GameObject&);
    };
    // The x positions are the dialog's own constants, so the faces and the code that knows where
    // each option stands share one source.
    const Option options[] = {{"Steering", SettingsDialog::kSteeringX, "control_wheel", DrawSteeringWheel},
                              {"Buttons", SettingsDialog::kButtonsX, "control_buttons", DrawButtons},
                              {"Accelerometer", SettingsDialog::kAccelerometerX, "control_tilt", DrawTiltedPhone}};
    // Collected here and wired in one loop at the end, since the dialog they call does not exist
    // yet.
    std::vector<Button*> buttons;
    for (const Option& o : options) {
        GameObject& face = Box(row, o.name, glm::vec2(0.5f), glm::vec2(152.0f, 166.0f), glm::vec2(o.x, 0.0f));
        Paint(face, kOptionFace, 22.0f);
        o.draw(Box(face, "Art", glm::vec2(0.5f, 1.0f), glm::vec2(110.0f, 100.0f), glm::vec2(0.0f, -60.0f)));
        // Two lines at most: "Steering Wheel" breaks between its words.
        const std::string label = MenuText(o.label);
        // The fit limit allows for two lines of 130 units, 260 in all, while the box is 140 wide.
        Write(Box(face, "Label", glm::vec2(0.5f, 0.0f), glm::vec2(140.0f, 60.0f), glm::vec2(0.0f, 34.0f)), label,
              {.size = 26.0f, .colour = kWhite, .bold = true, .fitWidth = 2.0f * 130.0f});
        buttons.push_back(&face.AddComponent<Button>());
    }
    // The highlighter is drawn under the faces: its tick stands out past its corner.
    GameObject& tick = menu_widgets::ChoiceTick(highlighter);
    tick.GetComponent<RectTransform>()->anchoredPosition = glm::vec2(4.0f);
    // One tick serves all three options because it belongs to the highlighter and not to a face,
    // so it can stay on.
    tick.SetActive(true);
    // The trailer-backing assist, on or off: the label says which.
    const std::string assistOn = MenuText("backing_assist_on"), assistOff = MenuText("backing_assist_off");
    // Built with the "on" wording whatever the setting is; the dialog receives the label and both
    // wordings below so that it can change it.
    Button& assist = WideButton(background, "BackingAssist", -12.0f, kSlate, "wheel", assistOn, 580.0f);
    buttons.push_back(&assist);
    // The graphics preset and the frame cap, as in the main menu's settings.
    const struct {
        const char* name;
        const char* key;
        // Must equal the y of the matching switch row built below, where the number is written
        // again.
        float y;
    } graphicsRows[] = {{"GraphicsLabel", "graphics", -92.0f}, {"FrameCapLabel", "frame_cap", -160.0f}};
    for (const auto& r : graphicsRows) {
        Write(Box(background, r.name, glm::vec2(0.5f), glm::vec2(170.0f, 56.0f), glm::vec2(-250.0f, r.y)), MenuText(r.key),
              {.size = 28.0f, .colour = kWhite, .bold = true, .align = TextAlign::Left, .fitWidth = 170.0f});
    }
    // Both switch rows start at the same x although their widths differ: 90 − 220 = −130 and 20 −
    // 150 = −130. The labels end at −250 + 85 = −165, 35 units before them. A new width therefore
    // needs a new centre.
    GameObject& graphicsRow = Box(background, "Graphics", glm::vec2(0.5f), glm::vec2(440.0f, 60.0f), glm::vec2(90.0f, -92.0f));
    GameObject& capRow = Box(background, "FrameCap", glm::vec2(0.5f), glm::vec2(300.0f, 60.0f), glm::vec2(20.0f, -160.0f));
    // What this puts in the rows is not added to `buttons`, so the loop below does not wire it to
    // SettingsDialog.
    GraphicsSwitch::Build(graphicsRow, capRow, 22.0f);
    Button& ok = WideButton(background, "Ok", -252.0f, kGreen, "check", MenuText("ok"), 240.0f);
    buttons.push_back(&ok);

    SettingsDialog& dialog = root.AddComponent<SettingsDialog>([&](SettingsDialog& d) {
        d.backGroundRectTrans = Handle<RectTransform>(background.GetComponent<RectTransform>());
        d.highLighter = Handle<RectTransform>(highlighter.GetComponent<RectTransform>());
        // Relies on WideButton naming its text child "Label"; the result of the lookup is used at
        // once, so the two names must change together.
        d.backingAssistLabel = Handle<Text>(assist.gameObject().FindChild("Label")->GetComponent<Text>());
        d.backingAssistOnText = assistOn;
        d.backingAssistOffText = assistOff;
    });
    for (Button* b : buttons) b->onClick = PressTo(dialog, b->gameObject().name);
    root.SetActive(false);
    out.settings = {Handle<GameObject>(root), Handle<SettingsDialog>(dialog)};
}

}  // namespace

PausePanels BuildPausePanels(GameObject& canvas) {
    PausePanels out;
    BuildPause(canvas, out);
    BuildSettings(canvas, out);
    // Has to wait until both panels exist: the pause menu is built first so that it lies
    // underneath, and at that point there is no settings root to give it.
    out.pause.dialog->settingsDialog = out.settings.root;
    return out;
}

}  // namespace hh
