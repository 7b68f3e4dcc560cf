/*
 * Builds the driving screen's interface as one tree of objects under a single canvas, then ties
 * that tree to the game handler in a separate step. BuildGameplayHud runs the section builders in
 * turn; they add children to the canvas and leave handles in one shared GameplayHud, which later
 * builders read. Creation order therefore matters twice: it decides what is drawn on top, and
 * BuildCoinPanels needs the result panels, the pause menu and the pause button to exist already.
 * ConnectGameplayHud comes last, once the handler exists, and fills the handler's interface fields
 * and the presses that need it.
 */
#include "game/scenes/gameplay_hud.h"

// Sections: colours and helpers · the builder · wiring

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/localization.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/mission_completed_dialog.h"
#include "game/dialogs/mission_failed_dialog.h"
#include "game/dialogs/fuel_dialog_script.h"
#include "game/dialogs/fuel_gauge.h"
#include "game/dialogs/game_paused_dialog.h"
#include "game/dialogs/objective_dialog.h"
#include "game/dialogs/pause_shortcuts.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/tutorial/how_to_play.h"
#include "game/gameplay/game_handler.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"
#include "game/scenes/economy_panels.h"
#include "game/scenes/how_to_play_panel.h"
#include "game/scenes/pause_panels.h"
#include "game/state/game_texts.h"

namespace hh {

namespace {

// ---- colours and helpers ------------------------------------------------------------------

const glm::vec4 kCrimson{0.62f, 0.09f, 0.12f, 0.97f};
// Shared by the countdown plate and the fuel gauge, so a change here alters both.
const glm::vec4 kPlate{0.04f, 0.06f, 0.12f, 0.62f};

constexpr int kHudSortingOrder = 10;  // above the driving controls' canvas

using menu_widgets::Box;
using menu_widgets::Fill;
using menu_widgets::Paint;
using menu_widgets::PressTo;
using menu_widgets::TextKey;
using menu_widgets::Write;
using namespace menu_widgets::palette;

// A rounded button named `name`: an optional icon at its left and an optional label.
Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color, const std::string& icon, const std::string& label) {
    // The anchor is the parent's middle, so `position` is an offset from the parent's centre to
    // the button's centre.
    GameObject& go = Box(parent, name, glm::vec2(0.5f), size, position);
    Image& face = Paint(go, color, size.y * 0.3f);
    // An icon on its own goes straight on the button's face. As soon as there is a label, the icon
    // gets a child object instead, so that it can sit off centre.
    if (label.empty()) {
        face.icon = icon;
        face.iconColor = kWhite;
    } else {
        // With an icon: the icon in a square at the left, the label centred in the rest.
        float left = 10.0f;
        if (!icon.empty()) {
            // Everything scales with the height. For a 200 by 84 button the icon is about 47 units
            // square with its centre 40.3 from the left edge, so it ends at about 63.8.
            const float iconSize = size.y * 0.56f;
            GameObject& mark = Box(go, "Icon", glm::vec2(0.0f, 0.5f), glm::vec2(iconSize),
                                   glm::vec2(size.y * 0.48f, 0.0f));
            // The image's own colour has zero alpha, which leaves just the white icon over the
            // button's face.
            Image& img = Paint(mark, glm::vec4(0.0f), 0.0f, false);
            img.icon = icon;
            img.iconColor = kWhite;
            // The icon's right edge lies at 0.48 + 0.28 = 0.76 of the height, so starting the
            // label at 0.80 keeps a small gap between them.
            left = size.y * 0.80f;
        }
        const float right = 10.0f;
        // For the 200 by 84 button with an icon this is 200 - 67.2 - 10 = 122.8, which puts the
        // label's centre at 67.2 + 61.4 = 128.6 from the left edge. A button too narrow for its
        // height would give a width of zero or less.
        const float width = size.x - left - right;
        GameObject& text = Box(go, "Label", glm::vec2(0.0f, 0.5f), glm::vec2(width, size.y),
                               glm::vec2(left + width * 0.5f, 0.0f));
        Write(text, label, {.size = size.y * 0.40f, .colour = kWhite, .bold = true, .fitWidth = width});
    }
    // The button is returned without a press action. The callers set onClick later, because the
    // component that answers the press is created after its buttons.
    return go.AddComponent<Button>();
}

// A full-screen panel root that shades the game and takes every press behind it.
GameObject& ShadedPanelRoot(GameObject& canvas, const std::string& name) {
    GameObject& root = Fill(canvas, name);
    Paint(root, kShade, 0.0f);
    return root;
}

// ---- the builder ----------------------------------------------------------------------------

void BuildCountdown(GameObject& canvas, GameplayHud& hud) {
    // Hung from the top edge: the centre is 66 units down and the plate 100 high, so it covers 16
    // to 116 units below the edge.
    GameObject& plate = Box(canvas, "MissionTimePlate", glm::vec2(0.5f, 1.0f), glm::vec2(270.0f, 100.0f),
                            glm::vec2(0.0f, -66.0f));
    Paint(plate, kPlate, 28.0f, false);
    // Faded by the driving read-outs while the view looks back over the hitch.
    plate.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
    // The zeros are a placeholder; the handler is given this text as its mission_time_text.
    GameObject& time = Fill(plate, "MissionTime");
    Text& text = Write(time, "00:00", {.size = 70.0f, .colour = kWhite, .bold = true, .outline = true});
    hud.countdown = Handle<Text>(text);
}

void BuildTopButtons(GameObject& canvas, GameplayHud& hud) {
    // The group spans 40 to 260 units from the left edge. The buttons inside are placed from its
    // centre, and the fuel controls are added to this same object later, hanging below its lower
    // edge.
    GameObject& corner = Box(canvas, "TopLeft", glm::vec2(0.0f, 1.0f), glm::vec2(220.0f, 100.0f),
                             glm::vec2(150.0f, -72.0f));
    Button& pause = MakeButton(corner, "Pause", glm::vec2(-50.0f, 0.0f), glm::vec2(92.0f), kOrange, "pause", "");
    // The icon shows the present state and the object's name shows the action: "SoundON" wears the
    // muted icon, and pressing it calls OnclickSoundOn. Both sound buttons share one position, so
    // one of the two has to be inactive or they overlap.
    Button& on = MakeButton(corner, "SoundON", glm::vec2(58.0f, 0.0f), glm::vec2(92.0f),
                            glm::vec4(0.45f, 0.47f, 0.52f, 1.0f), "sound_off", "");
    Button& off = MakeButton(corner, "SoundOF", glm::vec2(58.0f, 0.0f), glm::vec2(92.0f), kGreen, "sound_on", "");
    // Until the scene's start applies the stored setting: sound off.
    off.gameObject().SetActive(false);
    hud.pauseButton = Handle<Button>(pause);
    hud.soundOnButton = Handle<Button>(on);
    hud.soundOffButton = Handle<Button>(off);
}

// Unlike the dialogs below, the banner is hidden by opacity alone and its object stays active.
void BuildObjective(GameObject& canvas, GameplayHud& hud) {
    // With its centre 172 units down and 86 high, the banner starts 129 units below the edge, 13
    // clear of the countdown plate.
    GameObject& banner = Box(canvas, "ObjectiveDialog", glm::vec2(0.5f, 1.0f), glm::vec2(780.0f, 86.0f),
                             glm::vec2(0.0f, -172.0f));
    banner.AddComponent<CanvasGroup>([](CanvasGroup& g) {
        g.alpha = 0.0f;
        g.blocksRaycasts = false;  // the player drives on while it shows
    });
    Paint(banner, glm::vec4(0.05f, 0.09f, 0.20f, 0.85f), 30.0f, false);
    GameObject& stripe = Box(banner, "Accent", glm::vec2(0.0f, 0.5f), glm::vec2(14.0f, 56.0f), glm::vec2(22.0f, 0.0f));
    Paint(stripe, kGold, 7.0f, false);
    Write(Fill(banner, "Text"), MenuText("objective"), {.size = 40.0f, .colour = kWhite, .bold = true});
    ObjectiveDialog& dialog = banner.AddComponent<ObjectiveDialog>([&](ObjectiveDialog& d) {
        d.rectTrans = Handle<RectTransform>(banner.GetComponent<RectTransform>());
    });
    hud.objective = {Handle<GameObject>(banner), Handle<ObjectiveDialog>(dialog)};
}

// A row "label ...... value" inside a panel; returns the value's text.
Text& ValueRow(GameObject& panel, const std::string& name, float y, const std::string& label, float valueSize,
               glm::vec4 valueColor) {
    // `y` is measured from the panel's centre. In the 520 wide row the label covers 20 to 200 from
    // the left and the value 230 to 510, so the two boxes do not meet.
    GameObject& row = Box(panel, name, glm::vec2(0.5f), glm::vec2(520.0f, 78.0f), glm::vec2(0.0f, y));
    Paint(row, glm::vec4(1.0f, 1.0f, 1.0f, 0.10f), 22.0f, false);
    Write(Box(row, "Label", glm::vec2(0.0f, 0.5f), glm::vec2(180.0f, 70.0f), glm::vec2(110.0f, 0.0f)), label,
          {.size = 34.0f, .colour = glm::vec4(0.85f, 0.90f, 1.0f, 1.0f)});
    // The value starts empty; the dialog that receives this text's handle supplies the words.
    return Write(Box(row, "Value", glm::vec2(1.0f, 0.5f), glm::vec2(280.0f, 70.0f), glm::vec2(-150.0f, 0.0f)), "",
                 {.size = valueSize, .colour = valueColor, .bold = true});
}

// The panel is hidden twice over, by an inactive root and by zero opacity, so activating the root
// is not enough to make it visible: the opacity has to be raised as well.
void BuildCompleted(GameObject& canvas, GameplayHud& hud) {
    GameObject& root = ShadedPanelRoot(canvas, "MissionCompletedDialog");
    root.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.0f; });
    GameObject& panel = Box(root, "Panel", glm::vec2(0.5f), glm::vec2(660.0f, 470.0f), glm::vec2(0.0f, 0.0f));
    Paint(panel, kNavy, 36.0f);
    GameObject& header = Box(panel, "Header", glm::vec2(0.5f, 1.0f), glm::vec2(620.0f, 84.0f), glm::vec2(0.0f, -50.0f));
    Paint(header, kGold, 28.0f, false);
    Write(Fill(header, "Title"), MenuText("mission_complete"), {.size = 48.0f, .colour = kInk, .bold = true});

    // The rows are 78 high, so centres at 70 and -20 leave 12 units between them. A third row
    // would need the buttons moved down or the panel made taller.
    Text& earned = ValueRow(panel, "Reward", 70.0f, MenuText("reward"), 52.0f, kGold);
    Text& time = ValueRow(panel, "Time", -20.0f, MenuText("time"), 44.0f, kWhite);

    // The three buttons run from -315 to 315 inside a panel that reaches 330 each way, with 40
    // units between neighbours. A wider button needs new positions for the others.
    Button& menu = MakeButton(panel, "GoToMenu", glm::vec2(-215.0f, -150.0f), glm::vec2(200.0f, 84.0f), kBlue,
                              "home", MenuText("menu"));
    Button& video = MakeButton(panel, "WatchVideoAd", glm::vec2(0.0f, -150.0f), glm::vec2(150.0f, 84.0f), kPurple,
                               "video", "");
    Button& next = MakeButton(panel, "Next", glm::vec2(215.0f, -150.0f), glm::vec2(200.0f, 84.0f), kGreen, "next",
                              MenuText("next"));

    // Added after the texts and buttons because it takes handles to the texts, and the buttons'
    // presses are then aimed at it.
    MissionCompletedDialog& dialog = root.AddComponent<MissionCompletedDialog>([&](MissionCompletedDialog& d) {
        d.youEarnedText = Handle<Text>(earned);
        d.timeText = Handle<Text>(time);
    });
    // The object's name is what tells the dialog which button was pressed, so renaming a button
    // here changes the string the dialog receives.
    for (Button* b : {&menu, &video, &next}) b->onClick = PressTo(dialog, b->gameObject().name);
    // On the keys or the pad the ring is on "Next" as the panel opens: Enter plays on.
    root.AddComponent<FocusScope>([&](FocusScope& f) { f.firstFocus = Handle<Button>(next); });
    root.SetActive(false);
    hud.completed = {Handle<GameObject>(root), Handle<MissionCompletedDialog>(dialog)};
}

void BuildFailed(GameObject& canvas, GameplayHud& hud) {
    GameObject& root = ShadedPanelRoot(canvas, "MissionFailedDialog");
    // The crimson box is a child of the shaded root, so scaling it leaves the full-screen shade at
    // full size from the first moment.
    GameObject& background = Box(root, "BackGround", glm::vec2(0.5f), glm::vec2(640.0f, 420.0f), glm::vec2(0.0f));
    background.localScale = glm::vec3(0.3f);  // scaled in to full size when the panel shows
    Paint(background, kCrimson, 36.0f);
    GameObject& header = Box(background, "Header", glm::vec2(0.5f, 1.0f), glm::vec2(600.0f, 96.0f),
                             glm::vec2(0.0f, -64.0f));
    Paint(header, glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), 28.0f, false);
    Write(Fill(header, "Title"), MenuText("mission_failed"), {.size = 54.0f, .colour = kWhite, .bold = true, .outline = true});
    GameObject& hint = Box(background, "Hint", glm::vec2(0.5f), glm::vec2(560.0f, 70.0f), glm::vec2(0.0f, 20.0f));
    // The objective text is a stand-by wording; the dialog holds this handle as its reasonText,
    // and the reason key arrives through ShowFor when a mission fails.
    Text& reason = Write(hint, MenuText("objective"), {.size = 34.0f, .colour = glm::vec4(1.0f, 0.88f, 0.85f, 1.0f), .bold = true});
    GameObject& detailBox = Box(background, "Detail", glm::vec2(0.5f), glm::vec2(580.0f, 44.0f), glm::vec2(0.0f, -40.0f));
    Text& detail = Write(detailBox, "", {.size = 28.0f, .colour = kWhite, .bold = true});

    Button& menu = MakeButton(background, "GoToMenu", glm::vec2(-205.0f, -120.0f), glm::vec2(200.0f, 84.0f), kBlue,
                              "home", MenuText("menu"));
    Button& video = MakeButton(background, "WatchVideoAd", glm::vec2(0.0f, -120.0f), glm::vec2(150.0f, 84.0f),
                               kPurple, "video", "");
    Button& restart = MakeButton(background, "Restart", glm::vec2(205.0f, -120.0f), glm::vec2(200.0f, 84.0f),
                                 kOrange, "restart", MenuText("restart"));

    MissionFailedDialog& dialog = root.AddComponent<MissionFailedDialog>([&](MissionFailedDialog& d) {
        d.backGroundRectTrans = Handle<RectTransform>(background.GetComponent<RectTransform>());
        d.reasonText = Handle<Text>(reason);
        d.detailText = Handle<Text>(detail);
    });
    // As on the completed panel, presses are told apart by the buttons' object names.
    for (Button* b : {&menu, &video, &restart}) b->onClick = PressTo(dialog, b->gameObject().name);
    // Here the ring starts on "Restart", so Enter tries the mission again.
    root.AddComponent<FocusScope>([&](FocusScope& f) { f.firstFocus = Handle<Button>(restart); });
    root.SetActive(false);
    hud.failed = {Handle<GameObject>(root), Handle<MissionFailedDialog>(dialog)};
}

// The shortcuts sit on the canvas and not on the pause panel, since a hidden panel could not
// listen for the key that opens it. Two of their fields are still empty here: BuildCoinPanels sets
// fuelPanel and ConnectGameplayHud sets gameHandler.
void BuildPause(GameObject& canvas, GameplayHud& hud) {
    const PausePanels panels = BuildPausePanels(canvas);
    hud.pause = panels.pause;
    hud.settings = panels.settings;
    // Escape, gamepad Start and the window losing focus open it too.
    hud.pauseShortcuts = Handle<PauseShortcuts>(canvas.AddComponent<PauseShortcuts>([&](PauseShortcuts& k) {
        k.pauseDialog = panels.pause.dialog;
        k.resumeButton = panels.resumeButton;
    }));
}

// Right of the fuel button: the fuel bought so far, "<units>/<cap>" under its caption
// over a bar. Captioned, so that "0/100" at the start reads as nothing bought yet rather
// than as an empty tank (the truck burns no fuel).
Handle<FuelGauge> BuildFuelGauge(GameObject& corner, const Handle<FuelDialogScript>& fuel) {
    // Placed from the top left of the button group. The group is 100 high and the gauge covers 126
    // to 210 below its top, so it hangs wholly beneath the pause and sound buttons.
    GameObject& gauge = Box(corner, "FuelGauge", glm::vec2(0.0f, 1.0f), glm::vec2(132.0f, 84.0f),
                            glm::vec2(184.0f, -168.0f));
    Paint(gauge, kPlate, 18.0f, false);
    Write(Box(gauge, "Caption", glm::vec2(0.5f, 1.0f), glm::vec2(124.0f, 22.0f), glm::vec2(0.0f, -15.0f)),
          TextKey{"fuel_bought"}, {.size = 17.0f, .colour = kWhite, .outline = true, .fitWidth = 124.0f});
    Text& amount = Write(Box(gauge, "Amount", glm::vec2(0.5f, 1.0f), glm::vec2(120.0f, 30.0f), glm::vec2(0.0f, -40.0f)),
                         "0/100", {.size = 24.0f, .colour = kWhite, .bold = true, .outline = true});
    // One constant gives both the drawn track and the width handed to the gauge, so that a full
    // bar and its track cannot drift apart.
    constexpr float kTrack = 108.0f;
    GameObject& track = Box(gauge, "Track", glm::vec2(0.5f, 0.0f), glm::vec2(kTrack, 14.0f), glm::vec2(0.0f, 16.0f));
    Paint(track, glm::vec4(1.0f, 1.0f, 1.0f, 0.18f), 7.0f, false);
    // Starts at zero width from the track's left end, matching the "0/100" above; the gauge
    // component gets the handle through which the bar can be resized.
    GameObject& bar = Box(track, "Bar", glm::vec2(0.0f, 0.5f), glm::vec2(0.0f, 14.0f), glm::vec2(0.0f));
    Paint(bar, glm::vec4(0.98f, 0.70f, 0.16f, 1.0f), 7.0f, false);
    return Handle<FuelGauge>(gauge.AddComponent<FuelGauge>([&](FuelGauge& g) {
        g.fuelDialog = fuel;
        g.bar = Handle<RectTransform>(bar.GetComponent<RectTransform>());
        g.amount = Handle<Text>(amount);
        g.trackWidth = kTrack;
    }));
}

// The fuel panel, the free-cash offer it opens and, on top of both, the notice every
// "watch a video" control shows when no video can be shown.
void BuildCoinPanels(GameObject& canvas, GameplayHud& hud) {
    // Fuel leads to the offer and the offer to the notice, yet each must be created after the one
    // that opens it in order to be drawn above it. Both are therefore built with an empty handle
    // and linked once the targets exist.
    const FuelPanel fuel = BuildFuelPanel(canvas, Handle<GameObject>());
    const FreeCashOffer offer = BuildFreeCashOffer(canvas, Handle<GameObject>());
    const VideoNotice notice = BuildVideoNotice(canvas);
    fuel.dialog->rewardedAdDialog = offer.root;
    offer.dialog->vidoeAdNotAvailableDialog = notice.root;
    // These two dialogs are used without a check, so BuildCompleted and BuildFailed must have run
    // before this.
    hud.completed.dialog->vidoeAdNotAvailableDialog = notice.root;
    hud.failed.dialog->vidoeAdNotAvailableDialog = notice.root;
    hud.fuel = fuel;
    hud.freeCash = offer;
    hud.videoNotice = notice;
    if (GamePausedDialog* pause = hud.pause.dialog.get()) pause->fuelDialog = fuel.root;
    if (PauseShortcuts* keys = hud.pauseShortcuts.get()) keys->fuelPanel = fuel.root;
    // The corner group is not kept in the hud, so it is found again as the pause button's parent.
    // Without that button the fuel button and gauge are not built and their handles stay empty,
    // which is why users of the gauge test its handle first.
    if (Button* pause = hud.pauseButton.get())
        if (GameObject* corner = pause->gameObject().Parent()) {
            hud.fuelButton = Handle<Button>(BuildFuelButton(*corner, fuel.root, glm::vec2(60.0f, -158.0f)));
            hud.fuelGauge = BuildFuelGauge(*corner, fuel.dialog);
        }
}

}  // namespace

GameplayHud BuildGameplayHud(Scene& scene) {
    Localization& texts = Localization::Of(scene.GetEngine());
    // Must come before the builders, which ask for their texts as they go. Tables that are already
    // loaded, as after BootGame, are left alone.
    if (!texts.HasTables()) LoadGameTexts(texts);

    GameplayHud hud;
    GameObject& canvas = scene.CreateObject("GameplayCanvas");
    menu_widgets::ScreenCanvas(canvas, kHudSortingOrder);
    hud.canvas = Handle<GameObject>(canvas);

    // Children draw in order: the HUD first, then the panels (the failed panel above
    // the completed one: water after a delivery shows both), the notice on top.
    BuildCountdown(canvas, hud);
    BuildTopButtons(canvas, hud);
    BuildObjective(canvas, hud);
    BuildCompleted(canvas, hud);
    BuildFailed(canvas, hud);
    BuildPause(canvas, hud);
    GameObject& help = BuildHowToPlayPanel(canvas);
    // The help builder returns just its root object, so the component that runs the panel is
    // looked up on it.
    hud.help = {Handle<GameObject>(help), Handle<HowToPlay>(help.GetComponent<HowToPlay>())};
    // Stays last: it links panels stored in the hud by the calls above, and its own panels have to
    // cover them.
    BuildCoinPanels(canvas, hud);
    return hud;
}

// Needs a hud that has been fully built. The pointers fetched through handles are checked, so an
// absent button or shortcut component is skipped and the rest is still connected.
void ConnectGameplayHud(const GameplayHud& hud, GameHandler& handler) {
    handler.mission_time_text = hud.countdown;
    handler.pauseDialog = hud.pause.root;
    if (PauseShortcuts* keys = hud.pauseShortcuts.get()) keys->gameHandler = Handle<GameHandler>(handler);
    handler.missionCompleteDialog = hud.completed.root;
    handler.missionFailedDialog = hud.failed.root;
    // The panel's handle is copied into the callback because `hud` is a reference that may be gone
    // by the time a mission fails. The handle is resolved at the call, not now.
    handler.onMissionFailed = [panel = hud.failed.root](const std::string& reasonKey) {
        MissionFailedDialog::ShowFor(panel.get(), reasonKey);
    };
    handler.helpDialog = hud.help.root;
    // The handler gets the buttons' objects, not the Button components, which lets it swap the two
    // by activating one and deactivating the other.
    if (Button* on = hud.soundOnButton.get()) handler.SoundON = Handle<GameObject>(on->gameObject());
    if (Button* off = hud.soundOffButton.get()) handler.SoundOF = Handle<GameObject>(off->gameObject());

    // The sound presses hold a handle instead of a reference: if the handler has been destroyed,
    // get() gives null and the press does nothing.
    const Handle<GameHandler> target(handler);
    // The handler receives the object's name, "Pause", with the press, while the sound buttons
    // below call their own methods directly.
    if (Button* pause = hud.pauseButton.get()) pause->onClick = PressTo(handler, pause->gameObject().name);
    if (Button* on = hud.soundOnButton.get())
        on->onClick = [target] {
            if (GameHandler* h = target.get()) h->OnclickSoundOn();
        };
    if (Button* off = hud.soundOffButton.get())
        off->onClick = [target] {
            if (GameHandler* h = target.get()) h->OnclickSoundOf();
        };
}

}  // namespace hh
