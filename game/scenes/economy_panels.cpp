/*
 * Builds the overlay panels for coins, fuel and video offers, plus the button that opens the fuel
 * one. Each panel is a full-screen shaded root with a centred background, a script component on
 * the root, and buttons whose callbacks reach that script. Handles link the chain: the button
 * holds the fuel panel, the fuel panel's script holds the offer, and the offer's script holds the
 * notice. Each builder hides its root as its last step and returns handles, so opening a panel
 * means activating its root.
 */
#include "game/scenes/economy_panels.h"

// Sections: look and helpers · the notice · the free-cash offer · the fuel panel and
// its button

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/fuel_dialog_script.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/services/vidoe_ad_not_available.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"
#include "game/state/sound_assets.h"

namespace hh {

namespace {

using menu_widgets::Box;
using menu_widgets::Fill;
using menu_widgets::Paint;
using menu_widgets::PressTo;
using menu_widgets::TextKey;
using menu_widgets::Write;
using namespace menu_widgets::palette;

// ---- look and helpers -------------------------------------------------------------------
// The game's palette (menu_widgets::palette), so the fuel panel sits among the others.

// A rounded button named `name` (the name its panel's handler branches on): an icon,
// alone or at the left of a label that follows the language.
Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                   const std::string& icon, const std::string& labelKey, std::function<void()> onClick) {
    // The position counts from the parent's centre, so moving a button to another parent moves its
    // origin too.
    GameObject& go = Box(parent, name, glm::vec2(0.5f), size, position);
    Image& face = Paint(go, color, size.y * 0.3f);
    // Without a label the icon belongs to the face itself. With one it needs a child of its own,
    // so that it can sit at the left while the text takes the remaining width.
    if (labelKey.empty()) {
        face.icon = icon;
        face.iconColor = kWhite;
    } else {
        // Where the label starts, measured from the button's left edge; 12 is also the padding
        // kept at the right.
        float left = 12.0f;
        if (!icon.empty()) {
            const float iconSize = size.y * 0.56f;
            GameObject& mark = Box(go, "Icon", glm::vec2(0.0f, 0.5f), glm::vec2(iconSize), glm::vec2(size.y * 0.48f, 0.0f));
            Image& img = Paint(mark, glm::vec4(0.0f), 0.0f, false);
            img.icon = icon;
            img.iconColor = kWhite;
            // The icon is centred at 0.48 of the height and is 0.56 of it wide, so it ends at
            // 0.76; starting the label at 0.80 leaves a small gap.
            left = size.y * 0.80f;
        }
        // For a 210 by 82 button with an icon, left is 65.6 and the width 210 - 65.6 - 12 = 132.4,
        // which puts the label's centre at 131.8.
        const float width = size.x - left - 12.0f;
        GameObject& text = Box(go, "Label", glm::vec2(0.0f, 0.5f), glm::vec2(width, size.y),
                               glm::vec2(left + width * 0.5f, 0.0f));
        // The cap of 30 keeps labels equal across slightly different buttons: heights of 78, 82
        // and 84 would give 31.2, 32.8 and 33.6, and all come out at 30.
        Write(text, TextKey{labelKey}, {.size = std::min(size.y * 0.40f, 30.0f), .colour = kWhite, .bold = true});
    }
    return go.AddComponent<Button>([&](Button& b) { b.onClick = std::move(onClick); });
}

// A full-screen root that shades what is behind and takes every press meant for it.
GameObject& ShadedRoot(GameObject& canvas, const std::string& name) {
    GameObject& root = Fill(canvas, name);
    Paint(root, kShade, 0.0f);
    return root;
}

// A gold title bar hung from the middle of the panel's top edge, with `y` giving its centre, so it
// is negative to lie inside the panel. A height of 84 with y at -52 leaves 10 units above the bar.
// An empty `icon` gives a bar with the title alone.
GameObject& Header(GameObject& panel, glm::vec2 size, float y, const std::string& key, const std::string& icon) {
    GameObject& header = Box(panel, "Header", glm::vec2(0.5f, 1.0f), size, glm::vec2(0.0f, y));
    Paint(header, kGold, 26.0f, false);
    if (!icon.empty()) {
        GameObject& mark = Box(header, "Icon", glm::vec2(0.0f, 0.5f), glm::vec2(size.y * 0.7f), glm::vec2(size.y * 0.6f, 0.0f));
        Image& img = Paint(mark, glm::vec4(0.0f), 0.0f, false);
        img.icon = icon;
        img.iconColor = kInk;
    }
    // The title fills the whole bar, icon included, so adding an icon does not shift or narrow it.
    Write(Fill(header, "Title"), TextKey{key}, {.size = size.y * 0.55f, .colour = kInk, .bold = true});
    return header;
}

}  // namespace

// ---- the notice ---------------------------------------------------------------------------

VideoNotice BuildVideoNotice(GameObject& canvas) {
    GameObject& root = ShadedRoot(canvas, "VidoeAdNotAvailableDialog");
    GameObject& background = Box(root, "BackGround", glm::vec2(0.5f), glm::vec2(640.0f, 250.0f), glm::vec2(0.0f));
    // Only the background starts shrunk; the root keeps its full size, so the shade covers the
    // screen whatever the scale of the message box.
    background.localScale = glm::vec3(VidoeAdNotAvailable::kShrunkScale);
    Paint(background, glm::vec4(0.10f, 0.10f, 0.14f, 0.96f), 34.0f);
    GameObject& icon = Box(background, "Icon", glm::vec2(0.0f, 1.0f), glm::vec2(84.0f), glm::vec2(80.0f, -82.0f));
    Paint(icon, kPurple, 26.0f, false).icon = "video";
    GameObject& text = Box(background, "Text", glm::vec2(0.5f, 1.0f), glm::vec2(470.0f, 110.0f), glm::vec2(55.0f, -82.0f));
    Write(text, TextKey{"video_not_available"}, {.size = 34.0f, .colour = kWhite, .bold = true});
    VidoeAdNotAvailable& dialog = root.AddComponent<VidoeAdNotAvailable>([&](VidoeAdNotAvailable& d) {
        // The script is on the root but the box it scales is a child, so it has to be handed that
        // child's transform.
        d.backGroundRectTrans = Handle<RectTransform>(background.GetComponent<RectTransform>());
    });
    // The callbacks keep a handle instead of a reference and look the dialog up at each press, so
    // a press after the dialog is gone does nothing.
    Handle<VidoeAdNotAvailable> h(dialog);
    auto ok = [h] {
        if (VidoeAdNotAvailable* d = h.get()) d->OkButton();
    };
    Button& okButton = MakeButton(background, "Ok", glm::vec2(0.0f, -68.0f), glm::vec2(200.0f, 78.0f), kGreen, "check",
                                  "ok", ok);
    // Back runs the same callback as the button, so both ways of dismissing the notice go through
    // OkButton.
    root.AddComponent<FocusScope>([&](FocusScope& f) {
        f.firstFocus = Handle<Button>(okButton);
        f.onBack = ok;
    });
    // Hidden last, once the script, the button and the focus scope are all in place.
    root.SetActive(false);
    return {Handle<GameObject>(root), Handle<RectTransform>(background.GetComponent<RectTransform>()), h};
}

// ---- the free-cash offer ----------------------------------------------------------------

FreeCashOffer BuildFreeCashOffer(GameObject& canvas, const Handle<GameObject>& notice, const Handle<Text>& balance) {
    GameObject& root = ShadedRoot(canvas, "RewardedAdDialog");
    GameObject& panel = Box(root, "BackGround", glm::vec2(0.5f), glm::vec2(620.0f, 380.0f), glm::vec2(0.0f));
    Paint(panel, kNavy, 36.0f);
    Header(panel, glm::vec2(580.0f, 80.0f), -50.0f, "free_cash_button", "");
    GameObject& coin = Box(panel, "Coin", glm::vec2(0.5f), glm::vec2(96.0f), glm::vec2(-215.0f, 15.0f));
    Image& coinImage = Paint(coin, kGold, 48.0f, false);
    coinImage.icon = "coin";
    coinImage.iconColor = kAmber;
    GameObject& text = Box(panel, "Text", glm::vec2(0.5f), glm::vec2(400.0f, 120.0f), glm::vec2(50.0f, 15.0f));
    Write(text, TextKey{RewardedAdDialog::kOfferKey}, {.size = 34.0f, .colour = kWhite, .bold = true});

    // The focus scope first: the offer sets its first focus when it shows.
    FocusScope& scope = root.AddComponent<FocusScope>();
    RewardedAdDialog& dialog = root.AddComponent<RewardedAdDialog>([&](RewardedAdDialog& d) {
        d.vidoeAdNotAvailableDialog = notice;
        d.balanceText = balance;
        // The script gets the label component that follows the language, not the plain text. The
        // dereference relies on the text having been written with a TextKey, as it is above.
        d.offerText = Handle<LocalizedLabel>(*text.GetComponent<LocalizedLabel>());
    });
    // The script and its buttons need each other: the callbacks need a handle to the script, and
    // the script needs handles to the buttons. So the script is made first, and its button handles
    // are filled in after the buttons exist.
    Handle<RewardedAdDialog> h(dialog);
    auto close = [h] {
        if (RewardedAdDialog* d = h.get()) d->Close();
    };
    Button& closeButton =
        MakeButton(panel, "Close", glm::vec2(-130.0f, -120.0f), glm::vec2(210.0f, 82.0f), kGrey, "close", "cancel", close);
    Button& watch = MakeButton(panel, "Watch", glm::vec2(130.0f, -120.0f), glm::vec2(210.0f, 82.0f), kPurple, "video",
                               "watch", [h] {
                                   if (RewardedAdDialog* d = h.get()) d->ShowRewardedAd();
                               });
    dialog.watchButton = Handle<Button>(watch);
    dialog.closeButton = Handle<Button>(closeButton);
    // Focus starts on the offer's main action, while back shares the Close button's callback.
    scope.firstFocus = Handle<Button>(watch);
    scope.onBack = close;
    root.SetActive(false);
    return {Handle<GameObject>(root), h};
}

// ---- the fuel panel and its button ------------------------------------------------------

FuelPanel BuildFuelPanel(GameObject& canvas, const Handle<GameObject>& freeCashOffer) {
    GameObject& audioObject = canvas.CreateChild("FuelRefillSound");
    // The reference is kept because the script, created further down, needs a handle to this
    // source.
    AudioSource& source = audioObject.AddComponent<AudioSource>();

    GameObject& root = ShadedRoot(canvas, "FuelDialog");
    GameObject& panel = Box(root, "BackGround", glm::vec2(0.5f), glm::vec2(740.0f, 500.0f), glm::vec2(0.0f));
    Paint(panel, kNavy, 36.0f);
    Header(panel, glm::vec2(700.0f, 84.0f), -52.0f, "fuel", "fuel");

    // The balance: a coin and "$<coins>".
    GameObject& wallet = Box(panel, "Wallet", glm::vec2(0.5f), glm::vec2(560.0f, 72.0f), glm::vec2(0.0f, 120.0f));
    Paint(wallet, glm::vec4(1.0f, 1.0f, 1.0f, 0.10f), 22.0f, false);
    // The row is 560 wide: the label covers 20 to 240 from the left, the coin 286 to 334 and the
    // value 335 to 545. The coin and value hang from the right edge, so widening the row opens the
    // gap after the label.
    Write(Box(wallet, "Label", glm::vec2(0.0f, 0.5f), glm::vec2(220.0f, 64.0f), glm::vec2(130.0f, 0.0f)),
          TextKey{"coins"}, {.size = 32.0f, .colour = glm::vec4(0.85f, 0.90f, 1.0f, 1.0f)});
    GameObject& coin = Box(wallet, "Coin", glm::vec2(1.0f, 0.5f), glm::vec2(48.0f), glm::vec2(-250.0f, 0.0f));
    Image& coinImage = Paint(coin, kGold, 24.0f, false);
    coinImage.icon = "coin";
    coinImage.iconColor = kAmber;
    // A plain string, not a TextKey, since an amount is not looked up in the language tables. "$0"
    // is a placeholder that the script can replace through userEarningText.
    Text& balance = Write(Box(wallet, "Value", glm::vec2(1.0f, 0.5f), glm::vec2(210.0f, 64.0f), glm::vec2(-120.0f, 0.0f)),
                          "$0", {.size = 40.0f, .colour = kGold, .bold = true});

    // The steps: "Minus", the committed coins, "Plus".
    GameObject& stepper = Box(panel, "Stepper", glm::vec2(0.5f), glm::vec2(560.0f, 110.0f), glm::vec2(0.0f, 15.0f));
    Paint(stepper, glm::vec4(0.0f, 0.0f, 0.0f, 0.25f), 30.0f, false);
    Write(Box(stepper, "Caption", glm::vec2(0.5f, 1.0f), glm::vec2(300.0f, 30.0f), glm::vec2(0.0f, -20.0f)),
          TextKey{"fuel_cost"}, {.size = 24.0f, .colour = glm::vec4(0.80f, 0.86f, 1.0f, 1.0f)});
    Text& committed = Write(Box(stepper, "Amount", glm::vec2(0.5f), glm::vec2(300.0f, 64.0f), glm::vec2(0.0f, -12.0f)),
                            "0", {.size = 48.0f, .colour = kWhite, .bold = true});

    // Added after the two texts it points to and before the buttons, whose callbacks are made from
    // it.
    FuelDialogScript& dialog = root.AddComponent<FuelDialogScript>([&](FuelDialogScript& d) {
        d.userEarningText = Handle<Text>(balance);
        d.fuelFillingText = Handle<Text>(committed);
        d.audioSource = Handle<AudioSource>(source);
        d.fuelRefill = LoadSound("fuel_refill.wav");
        d.warningClip = LoadSound("warning.wav");
        d.rewardedAdDialog = freeCashOffer;
    });
    // Each button passes its own name to the script, which branches on it, so the object name and
    // the PressTo string must change together. The empty label key selects the icon-only form.
    MakeButton(stepper, "Minus", glm::vec2(-220.0f, 0.0f), glm::vec2(96.0f), kGrey, "down", "", PressTo(dialog, "Minus"));
    Button& plus = MakeButton(stepper, "Plus", glm::vec2(220.0f, 0.0f), glm::vec2(96.0f), kGreen, "up", "",
                              PressTo(dialog, "Plus"));
    Write(Box(panel, "Hint", glm::vec2(0.5f), glm::vec2(600.0f, 44.0f), glm::vec2(0.0f, -72.0f)),
          TextKey{"fuel_step"}, {.size = 26.0f, .colour = glm::vec4(0.80f, 0.86f, 1.0f, 1.0f)});

    // The three buttons span -355 to -145, -125 to 125 and 145 to 355 from the centre. That leaves
    // gaps of 20 and a border of 15 inside the 740 wide panel, so a wider button means moving its
    // neighbours.
    MakeButton(panel, "Cancel", glm::vec2(-250.0f, -170.0f), glm::vec2(210.0f, 84.0f), kGrey, "close", "cancel",
               PressTo(dialog, "Cancel"));
    MakeButton(panel, "FreeCash", glm::vec2(0.0f, -170.0f), glm::vec2(250.0f, 84.0f), kPurple, "video",
               "free_cash_button", PressTo(dialog, "FreeCash"));
    MakeButton(panel, "Fill", glm::vec2(250.0f, -170.0f), glm::vec2(210.0f, 84.0f), kGreen, "fuel", "fill",
               PressTo(dialog, "Fill"));
    root.AddComponent<FocusScope>([&](FocusScope& f) {
        // Focus starts on the step up, so confirming straight away adds fuel money instead of
        // cancelling or filling.
        f.firstFocus = Handle<Button>(plus);
        // Back goes through the script's Cancel branch instead of just hiding the root, so it ends
        // the panel in the same way as the button.
        f.onBack = PressTo(dialog, "Cancel");
    });
    root.SetActive(false);
    // The balance and committed texts are returned as well, so the caller can reach them without
    // searching the panel's children.
    return {Handle<GameObject>(root), Handle<FuelDialogScript>(dialog), Handle<Text>(balance), Handle<Text>(committed)};
}

Button& BuildFuelButton(GameObject& parent, const Handle<GameObject>& fuelPanel, glm::vec2 position) {
    // Built by hand because MakeButton anchors to the parent's centre, while this one hangs from
    // the top-left corner.
    GameObject& go = Box(parent, "Fuel", glm::vec2(0.0f, 1.0f), glm::vec2(92.0f), position);
    // The same corner ratio as MakeButton, 0.3 of the height, which gives 27.6 here.
    Image& face = Paint(go, kAmber, 92.0f * 0.3f);
    face.icon = "fuel";
    face.iconColor = kWhite;
    return go.AddComponent<Button>([&](Button& b) {
        // The handle is captured by value and checked at each press, so an empty one makes the
        // button do nothing. Opening only activates the root; any setup on showing is left to the
        // panel's own components.
        b.onClick = [fuelPanel] {
            if (GameObject* p = fuelPanel.get()) p->SetActive(true);
        };
    });
}

}  // namespace hh
