/*
 * Builds the main menu scene: a small showroom world with a podium for the truck, and one canvas
 * holding the title, garage, level, loading, settings and dialog screens. BuildMainMenuScene
 * creates the MainMenu component first, and each screen builder then makes its panel and stores
 * handles to the parts the menu drives in that component's fields. Buttons call back through
 * handles, not raw pointers, so a press finds the menu or dialog again each time. The order of the
 * builder calls matters twice over: later panels are drawn above earlier ones, and some builders
 * read fields that earlier ones filled in. Most panels are built hidden, leaving the title screen
 * as the one in view.
 */
#include "game/scenes/main_menu_scene.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/dialogs/rewarded_ad_dialog.h"
#include "game/dialogs/time_game.h"
#include "game/menu/title_card.h"
#include "game/menu/camera_orbit.h"
#include "game/menu/erase_progress_dialog.h"
#include "game/menu/exit_dialog.h"
#include "game/menu/graphics_switch.h"
#include "game/menu/language_switch.h"
#include "game/widgets/localized_label.h"
#include "game/menu/main_menu.h"
#include "game/menu/menu_settings.h"
#include "game/widgets/menu_widgets.h"
#include "game/menu/truck_catalog.h"
#include "game/notices/notice_widget.h"
#include "game/scenes/mission_layout.h"
#include "game/scenes/economy_panels.h"
#include "game/scenes/world_models.h"

namespace hh {

namespace {

using namespace menu_widgets;
using namespace menu_widgets::palette;

// Laid out as three rows of five by the arithmetic in BuildLevelSelection; another count needs
// that grid checked too.
constexpr int kLevelButtons = 15;
constexpr float kPodiumRadius = 4.6f;
// Also the height of the display point, so the truck is placed on top of the drum and its
// collider.
constexpr float kPodiumHeight = 0.4f;
// The truck faces the camera three-quarters on, its cab to the left of the view.
constexpr float kDisplayYaw = 215.0f;
constexpr float kCameraYaw = 0.0f;
constexpr float kCameraPitch = 11.0f;
constexpr float kCameraDistance = 11.0f;

// ---- the world -------------------------------------------------------------------------

void BuildShowroom(Scene& s) {
    // Runs before the ground and buildings are made, since some of those calls refer to a texture
    // by name, such as "asphalt" for the plaza.
    RegisterWorldTextures();
    s.CreateObject("Environment").AddComponent<Environment>([](Environment& e) {
        e.fogStart = 80.0f;
        e.fogEnd = 360.0f;
    });
    GameObject& sun = Place(s, "Sun", glm::vec3(0.0f));
    // Euler angles in radians: tilted 48 degrees about x and turned -30 about y, so the light
    // falls at a slant across the scene.
    sun.localRotation = glm::quat(glm::vec3(glm::radians(48.0f), glm::radians(-30.0f), 0.0f));
    sun.AddComponent<Light>([](Light& l) { l.shadowDistance = 60.0f; });

    GameObject& sky = s.CreateObject("Sky");
    // The showroom's sky and turbine stand still: with nothing moving, an idle menu
    // draws no frames at all, where drifting clouds or a turning rotor would redraw the
    // whole screen sixty times a second (most of a core under software GL).
    BuildSkyDome(sky);
    BuildGround(s.CreateObject("Ground"), {500.0f, 500.0f});
    // Raised 2 cm over the ground; two surfaces at the same height would flicker through each
    // other.
    GameObject& plaza = Place(s, "Plaza", {0.0f, 0.02f, 0.0f});
    BuildGround(plaza, {40.0f, 40.0f}, "asphalt");

    // The podium: a low drum with a lit rim, and a static box the truck's wheels rest on.
    GameObject& podium = Place(s, "Podium", glm::vec3(0.0f));
    MeshBuilder mb;
    // The centre is at half the height, so the drum stands on y = 0 and its top is at 0.4.
    mb.Cylinder({0.0f, kPodiumHeight * 0.5f, 0.0f}, kPodiumRadius, kPodiumHeight, 1, 36,
                glm::vec4(0.78f, 0.80f, 0.84f, 1.0f));
    // The rim is 0.25 wider and half as high, also standing on y = 0, so it shows as a coloured
    // step round the foot of the drum.
    mb.Cylinder({0.0f, kPodiumHeight * 0.25f, 0.0f}, kPodiumRadius + 0.25f, kPodiumHeight * 0.5f, 1, 36,
                glm::vec4(0.95f, 0.62f, 0.12f, 1.0f));
    AttachMesh(podium, "Drum", mb.Build());
    // A box 7.36 m square whose top is at 0.4, level with the drum. If kPodiumHeight changes, the
    // drum, this box and the display point follow together.
    podium.AddComponent<BoxCollider>([](BoxCollider& c) {
        c.size = glm::vec3(kPodiumRadius * 1.6f, kPodiumHeight, kPodiumRadius * 1.6f);
        c.center = glm::vec3(0.0f, kPodiumHeight * 0.5f, 0.0f);
    });
    // The ground under the plaza, in case a truck rolls off the podium.
    GameObject& floor = Place(s, "Floor", glm::vec3(0.0f));
    // One metre thick and centred half a metre down, so its upper face is exactly y = 0.
    floor.AddComponent<BoxCollider>([](BoxCollider& c) {
        c.size = glm::vec3(400.0f, 1.0f, 400.0f);
        c.center = glm::vec3(0.0f, -0.5f, 0.0f);
    });

    // A town behind the plaza, seen past the truck.
    for (int i = 0; i < 5; ++i) {
        // Gives -36, -18, 0, 18 and 36. Buildings are 14 wide, so 4 m stays open between
        // neighbours; the depth alternates between 38 and 44 and the heights run 8, 12, 16, 8, 12.
        const float x = -36.0f + i * 18.0f;
        BuildBuilding(Place(s, "Building" + std::to_string(i), {x, 0.0f, 38.0f + (i % 2) * 6.0f}, 180.0f),
                      {14.0f, 8.0f + 4.0f * (i % 3), 10.0f}, i);
    }
    for (int i = 0; i < 8; ++i) {
        // Even trees go left and odd ones right, 22 to 28 m out and 3 m further back each time:
        // tree 0 is at (-22, 4), tree 1 at (25, 7). The middle of the view stays free for the
        // truck.
        const float side = i % 2 ? 1.0f : -1.0f;
        BuildTree(Place(s, "Tree" + std::to_string(i), {side * (22.0f + (i % 3) * 3.0f), 0.0f, 4.0f + i * 3.0f}),
                  i % 3, 4.5f + (i % 4));
    }
    BuildStreetLamp(Place(s, "LampLeft", {-9.0f, 0.0f, 8.0f}, 90.0f));
    BuildStreetLamp(Place(s, "LampRight", {9.0f, 0.0f, 8.0f}, -90.0f));
    // About 175 m from the podium, between the fog's start at 80 and its end at 360, so it appears
    // hazy but is not swallowed.
    GameObject& turbine = Place(s, "Turbine", {70.0f, 0.0f, 160.0f}, 200.0f);
    BuildWindTurbine(turbine, 40.0f);
}

// ---- the interface ---------------------------------------------------------------------

GameObject& Veil(GameObject& parent, const std::string& name, const glm::vec4& color) {
    // Covers the whole parent with one colour; the alpha in `color` decides whether it dims what
    // is behind or hides it.
    GameObject& go = Fill(parent, name);
    go.AddComponent<Image>([&](Image& i) { i.color = color; });
    return go;
}

// Makes `panel` one the keyboard and gamepad focus walks, starting on `first`; Escape
// and the gamepad's B run `back` (one screen back, or the panel closing).
void Focusable(GameObject& panel, GameObject* first, std::function<void()> back) {
    // `first` may be null, which leaves firstFocus unset. `back` may be empty too: the settings
    // panel passes none and assigns onBack once its close handler exists.
    panel.AddComponent<FocusScope>([&](FocusScope& f) {
        if (first) f.firstFocus = Handle<Button>(first->GetComponent<Button>());
        f.onBack = std::move(back);
    });
}

// The text key of the part of town a level delivers to: the town's 3 x 3 districts,
// the lake side to the east.
std::string PlaceKey(const glm::vec3& delivery) {
    // The comparisons are strict, so exactly 80 still counts as the middle band. A delivery at x =
    // 100, z = -90 gives "s" then "e", so "place_se"; one at the centre gives the bare prefix,
    // which becomes "place_c".
    constexpr float kEdge = 80.0f;  // metres from the centre to a district's inner edge
    const char* col = delivery.x < -kEdge ? "w" : delivery.x > kEdge ? "e" : "";
    const char* row = delivery.z > kEdge ? "n" : delivery.z < -kEdge ? "s" : "";
    std::string key = std::string("place_") + row + col;
    return key == "place_" ? "place_c" : key;
}

// A language control: both languages, each named in its own script.
void LanguageButtons(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos) {
    GameObject& row = Box(parent, name, anchor, {300, 60}, pos);
    // Used on both the title screen and in the settings; each row has its own LanguageSwitch
    // holding handles to its two buttons.
    LanguageSwitch& sw = row.AddComponent<LanguageSwitch>();
    for (const char* language : {"English", "Chinese"}) {
        const bool first = std::string(language) == "English";
        // The callback keeps only a pointer to a string literal, which lives as long as the
        // program, and calls a static function, so it needs no handle.
        GameObject& b = ButtonBox(row, language, {0.5f, 0.5f}, {140, 56}, {first ? -75.0f : 75.0f, 0.0f}, kGrey, "",
                                  [language] { LanguageSwitch::Choose(language); });
        Text& label = Label(b, "Label", {0.5f, 0.5f}, {136, 52}, {0, 0}, LanguageSwitch::OwnName(language), 28.0f);
        label.bold = true;
        ChoiceTick(b);
        (first ? sw.english : sw.chinese) = Handle<Image>(b.GetComponent<Image>());
    }
}

// A notice widget: an object that stays active and asks the host each time it is
// shown, with its visible part in a child "Body".
NoticeWidget& Notice(GameObject& parent, const std::string& name, NoticeWidget::Kind kind, glm::vec2 anchor,
                     glm::vec2 size, glm::vec2 pos, GameObject*& body) {
    GameObject& root = Box(parent, name, anchor, size, pos);
    // `body` is an output: callers put the visible content under it. The component sits on the
    // root, so hiding the body does not deactivate the widget itself.
    body = &Fill(root, "Body");
    NoticeWidget& w = root.AddComponent<NoticeWidget>([&](NoticeWidget& n) { n.kind = kind; });
    w.body = Handle<GameObject>(*body);
    return w;
}

// A notice widget that is a button: pressing it runs the widget's Press.
NoticeWidget& NoticeButton(GameObject& parent, const std::string& name, NoticeWidget::Kind kind, glm::vec2 anchor,
                           glm::vec2 size, glm::vec2 pos, const glm::vec4& color, const std::string& key,
                           const std::string& icon = "") {
    GameObject* body = nullptr;
    // The outer object is called name + "Notice" and the button inside its body has the plain
    // name. Code that wants the button must therefore go through the body, as in
    // body->FindChild("MainRateUs").
    NoticeWidget& w = Notice(parent, name + "Notice", kind, anchor, size, pos, body);
    Handle<NoticeWidget> h(w);
    GameObject& b = ButtonBox(*body, name, {0.5f, 0.5f}, size, {0, 0}, color, key,
                              [h] {
                                  if (NoticeWidget* n = h.get()) n->Press();
                              },
                              icon);
    // The widget's label handle stays unset when the button has no "Label" child.
    if (GameObject* label = b.FindChild("Label")) w.label = Handle<LocalizedLabel>(label->GetComponent<LocalizedLabel>());
    return w;
}

// A call of the menu's operation `op`, while the menu is still there.
std::function<void()> Call(const Handle<MainMenu>& h, void (MainMenu::*op)()) {
    // Copies the handle and the member pointer into the closure, so the result can outlive the
    // builder that made it and does nothing once the menu is gone.
    return [h, op] {
        if (MainMenu* m = h.get()) (m->*op)();
    };
}

// ---- the screens: each builds its panel under `canvas` and hands the menu what it needs

// The title, Play, settings, exit, free coins, Rate Us and the languages.
void BuildMainScreen(GameObject& canvas, MainMenu& menu) {
    const Handle<MainMenu> h(menu);
    auto call = [h](void (MainMenu::*op)()) { return Call(h, op); };
    // A sibling of MenuButtons, not its child, so hiding the buttons leaves it up; the menu gets a
    // separate handle for each. It is no raycast target, so the tint takes no presses.
    GameObject& mainBackGround = Veil(canvas, "MainBackGround", {0.04f, 0.07f, 0.15f, 0.45f});
    mainBackGround.GetComponent<Image>()->raycastTarget = false;
    GameObject& menuButtons = Fill(canvas, "MenuButtons");
    Panel(menuButtons, "TitlePlate", {0.5f, 1.0f}, {760, 150}, {0, -150}, {0.05f, 0.08f, 0.16f, 0.8f}, 30.0f);
    Text& title = Label(menuButtons, "Title", {0.5f, 1.0f}, {740, 110}, {0, -140}, "Hitch & Haul", 84.0f);
    title.color = kGold;
    title.bold = true;
    title.outline = true;
    Text& subtitle = Label(menuButtons, "Subtitle", {0.5f, 1.0f}, {740, 40}, {0, -205}, "", 26.0f, "objective");
    subtitle.color = glm::vec4(0.85f, 0.9f, 1.0f, 1.0f);
    GameObject& play = ButtonBox(menuButtons, "Play", {0.5f, 0.0f}, {320, 110}, {0, 175}, kGreen, "play",
                                 call(&MainMenu::PlayGameButton));
    // Escape and B run ExitFromKeys, while the Exit button below runs ExitGame; a change to
    // leaving the game may concern both.
    Focusable(menuButtons, &play, call(&MainMenu::ExitFromKeys));
    ButtonBox(menuButtons, "Settings", {0.5f, 0.0f}, {220, 64}, {-120, 65}, kBlue, "settings",
              call(&MainMenu::SettingsButton));
    ButtonBox(menuButtons, "Exit", {0.5f, 0.0f}, {220, 64}, {120, 65}, kRed, "exit", call(&MainMenu::ExitGame));
    GameObject& freeCash = ButtonBox(menuButtons, "FreeCash", {1.0f, 0.0f}, {240, 76}, {-150, 65}, kPurple,
                                     "free_cash_button", call(&MainMenu::FreeCashButton));
    freeCash.FindChild("Label")->GetComponent<Text>()->fontSize = 28.0f;
    NoticeWidget& mainRate = NoticeButton(menuButtons, "MainRateUs", NoticeWidget::Kind::RateUs, {0.0f, 0.0f},
                                          {220, 64}, {150, 65}, kOrange, "rate_us");
    LanguageButtons(menuButtons, "Language", {1.0f, 1.0f}, {-170, -50});
    // Down from the languages in the corner goes to Play, the next control the eye meets,
    // not to the free coins button far below them in the same corner; and up from the
    // controls of the bottom row goes to Play too, never straight into the languages.
    const Handle<Button> playButton(play.GetComponent<Button>());
    // Relies on the language row having been built just above and on its buttons being named by
    // these same two strings, since the lookups are dereferenced unchecked.
    for (const char* language : {"English", "Chinese"})
        menuButtons.FindChild("Language")->FindChild(language)->GetComponent<Button>()->navigation.down = playButton;
    freeCash.GetComponent<Button>()->navigation.up = playButton;
    mainRate.body->FindChild("MainRateUs")->GetComponent<Button>()->navigation.up = playButton;

    // BuildSettings reads menu_buttons to know which screen it belongs to, so this must be set
    // before that builder runs.
    menu.menu_buttons = Handle<GameObject>(menuButtons);
    menu.mainBackGround = Handle<GameObject>(mainBackGround);
}

// The truck on show: its name, price, buy or select, the wallet and the arrows.
void BuildGarage(GameObject& canvas, MainMenu& menu, const TruckCatalog& catalog) {
    const Handle<MainMenu> h(menu);
    auto call = [h](void (MainMenu::*op)()) { return Call(h, op); };
    GameObject& busSelection = Fill(canvas, "BusSelection");
    GameObject& topBar = Panel(busSelection, "TopBar", {0.5f, 1.0f}, {1280, 96}, {0, -48}, {0.04f, 0.07f, 0.15f, 0.7f}, 0.0f);
    ButtonBox(topBar, "Back", {0.0f, 0.5f}, {150, 64}, {100, 0}, kGrey, "back", call(&MainMenu::BackToMainScreen));
    Label(topBar, "Heading", {0.5f, 0.5f}, {500, 70}, {0, 0}, "", 42.0f, "select_truck").bold = true;
    GameObject& wallet = Panel(topBar, "Wallet", {1.0f, 0.5f}, {250, 64}, {-150, 0}, {0.0f, 0.0f, 0.0f, 0.45f}, 32.0f);
    Panel(wallet, "Coin", {0.0f, 0.5f}, {52, 52}, {34, 0}, kGold, 26.0f).GetComponent<Image>()->icon = "coin";
    wallet.FindChild("Coin")->GetComponent<Image>()->iconColor = kOrange;
    Text& earning = Label(wallet, "Balance", {0.0f, 0.5f}, {180, 56}, {155, 0}, "0", 34.0f);
    earning.color = kGold;
    earning.bold = true;

    ButtonBox(busSelection, "LastBus", {0.0f, 0.5f}, {110, 150}, {90, 20}, {0.0f, 0.0f, 0.0f, 0.45f}, "",
              call(&MainMenu::LastBus), "left");
    ButtonBox(busSelection, "NextBus", {1.0f, 0.5f}, {110, 150}, {-90, 20}, {0.0f, 0.0f, 0.0f, 0.45f}, "",
              call(&MainMenu::NextBus), "right");

    GameObject& info = Panel(busSelection, "TruckInfo", {0.5f, 0.0f}, {560, 190}, {0, 125}, {0.04f, 0.07f, 0.15f, 0.75f}, 24.0f);
    Text& name = Label(info, "TruckName", {0.5f, 1.0f}, {520, 50}, {0, -36}, "", 34.0f);
    name.bold = true;
    Text& price = Label(info, "Price", {0.5f, 1.0f}, {520, 46}, {0, -82}, MenuText("owned"), 36.0f);
    price.color = kGold;
    price.bold = true;
    // Buy and Select share the same size and place, so only one should be active at a time. Buy
    // starts hidden, and the menu gets both handles to swap them.
    GameObject& buy = ButtonBox(info, "BuyBus", {0.5f, 0.0f}, {260, 72}, {0, 48}, kOrange, "buy", call(&MainMenu::BuyBusButton));
    GameObject& select = ButtonBox(info, "SelectBus", {0.5f, 0.0f}, {260, 72}, {0, 48}, kGreen, "select",
                                   call(&MainMenu::SelectBusButton));
    buy.SetActive(false);
    Focusable(busSelection, &select, call(&MainMenu::BackToMainScreen));  // for sale: the top-left control

    GameObject& locked = Panel(busSelection, "LockedLabel", {0.5f, 0.5f}, {240, 64}, {0, 230}, {0.0f, 0.0f, 0.0f, 0.6f}, 32.0f);
    // The badge and its icon are no raycast targets, so they don't take presses meant for what
    // lies behind them.
    locked.GetComponent<Image>()->raycastTarget = false;
    GameObject& lockIcon = Panel(locked, "Icon", {0.0f, 0.5f}, {52, 52}, {36, 0}, glm::vec4(0.0f), 0.0f);
    lockIcon.GetComponent<Image>()->icon = "lock";
    lockIcon.GetComponent<Image>()->iconColor = kGold;
    lockIcon.GetComponent<Image>()->raycastTarget = false;
    Label(locked, "Text", {0.0f, 0.5f}, {170, 56}, {145, 0}, "", 32.0f, "locked").color = kGold;
    locked.SetActive(false);
    busSelection.SetActive(false);

    menu.buy_bus_button = Handle<GameObject>(buy);
    menu.locked_label = Handle<GameObject>(locked);
    menu.select_bus_button = Handle<GameObject>(select);
    // The free-cash offer is built later with this same text, so the garage has to come before it.
    menu.earning_text = Handle<Text>(earning);
    menu.bus_prize_text = Handle<Text>(price);
    // Prices and names are both taken from the one catalog passed in, so the garage holds no truck
    // table of its own.
    menu.bus_prizes = catalog.Prices();
    menu.bus_name_text = Handle<Text>(name);
    menu.bus_names = catalog.Names();
    menu.bus_selection = Handle<GameObject>(busSelection);
}

// Fifteen level buttons, locked ones darkened with a padlock.
void BuildLevelSelection(GameObject& canvas, MainMenu& menu) {
    const Handle<MainMenu> h(menu);
    auto call = [h](void (MainMenu::*op)()) { return Call(h, op); };
    GameObject& levelSelection = Fill(canvas, "LevelSelection");
    Veil(levelSelection, "Shade", {0.04f, 0.07f, 0.15f, 0.8f});
    ButtonBox(levelSelection, "Back", {0.0f, 1.0f}, {150, 64}, {100, -52}, kGrey, "back",
              call(&MainMenu::BackToBusSelection));
    Label(levelSelection, "Heading", {0.5f, 1.0f}, {600, 80}, {0, -60}, "", 48.0f, "select_level").bold = true;
    std::vector<Handle<GameObject>> levels;
    for (int i = 0; i < kLevelButtons; ++i) {
        // Column and row come from the index: i = 7 gives column 2, row 1, and so position (0,
        // -20). Steps of 220 and 170 leave gaps of 40 and 30 round the 180 x 140 buttons.
        const int col = i % 5, row = i / 5;
        const glm::vec2 pos(-440.0f + col * 220.0f, 150.0f - row * 170.0f);
        // The callback passes the zero-based index, while the object's name and the number on it
        // count from 1: "Level1" calls LevelSelection(0).
        GameObject& b = ButtonBox(levelSelection, "Level" + std::to_string(i + 1), {0.5f, 0.5f}, {180, 140}, pos, kBlue,
                                  "", [h, i] {
                                      if (MainMenu* m = h.get()) m->LevelSelection(i);
                                  });
        Text& number = Label(b, "Number", {0.5f, 0.5f}, {170, 80}, {0, 10}, std::to_string(i + 1), 56.0f);
        number.bold = true;
        Label(b, "Caption", {0.5f, 0.0f}, {170, 36}, {0, 24}, "", 24.0f, "level");
        // The lock marker darkens the button and pins a padlock to its corner, so the
        // level's number stays readable.
        GameObject& marker = Panel(b, "Locked", {0.5f, 0.5f}, {180, 140}, {0, 0}, {0.03f, 0.04f, 0.08f, 0.55f}, 42.0f);
        marker.GetComponent<Image>()->raycastTarget = false;
        Image& lock = *Panel(marker, "Padlock", {1.0f, 1.0f}, {54, 54}, {-24, -24}, {0.03f, 0.04f, 0.08f, 0.85f}, 27.0f)
                           .GetComponent<Image>();
        lock.icon = "lock";
        lock.iconColor = kGold;
        lock.raycastTarget = false;
        // Level 1 starts open. The others start with the marker showing and the button not
        // interactable; unlocking a level has to change both, or it looks open but can't be
        // pressed.
        if (i == 0) marker.SetActive(false);
        else b.GetComponent<Button>()->interactable = false;
        levels.push_back(Handle<GameObject>(b));
    }
    // Focus starts on the first level, the one button in the grid that is interactable from the
    // start.
    Focusable(levelSelection, levels.front().get(), call(&MainMenu::BackToBusSelection));
    levelSelection.SetActive(false);

    menu.level_selection = Handle<GameObject>(levelSelection);
    menu.game_levels = levels;
    // One entry is appended for each mission in the shipped table, in the table's order. That
    // count comes from the mission data, not from kLevelButtons.
    for (const MissionLayout& m : ShippedMissionLayouts().missions) menu.level_places.push_back(PlaceKey(m.delivery.position));
}

// The level's name, a bar and a hint while "GamePlay" loads.
void BuildLoadingScreen(GameObject& canvas, MainMenu& menu) {
    GameObject& loading = Veil(canvas, "LoadingScreen", {0.03f, 0.05f, 0.10f, 1.0f});
    // Starts fully transparent as well as inactive, so activating the object alone shows nothing
    // until the group's alpha is raised.
    loading.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.alpha = 0.0f; });
    Text& loadingTitle = Label(loading, "Title", {0.5f, 0.5f}, {800, 110}, {0, 140}, "Hitch & Haul", 72.0f);
    loadingTitle.color = kGold;
    loadingTitle.bold = true;
    Text& loadingLevel = Label(loading, "Level", {0.5f, 0.5f}, {900, 70}, {0, 40}, "", 44.0f);
    loadingLevel.bold = true;
    GameObject& track = Panel(loading, "Bar", {0.5f, 0.5f}, {820, 34}, {0, -45}, {0.0f, 0.0f, 0.0f, 0.55f}, 17.0f);
    GameObject& fill = Fill(track, "Fill");
    fill.AddComponent<Image>([](Image& i) {
        i.color = kGreen;
        i.cornerRadius = 17.0f;
    });
    // The bar's length is set by its right anchor as a share of the track: 0 is empty, 0.5 covers
    // 410 of the 820 units, 1 is full. No width needs to be computed.
    fill.GetComponent<RectTransform>()->anchorMax.x = 0.0f;
    Label(loading, "Text", {0.5f, 0.5f}, {600, 60}, {0, -110}, "", 34.0f, "loading");
    Label(loading, "Hint", {0.5f, 0.0f}, {1100, 50}, {0, 90}, "", 26.0f, "hitch_hint").color =
        glm::vec4(0.8f, 0.85f, 0.95f, 1.0f);
    loading.SetActive(false);

    menu.loading_screen = Handle<GameObject>(loading);
    menu.loading_bar = Handle<GameObject>(fill);
    menu.loading_level_text = Handle<Text>(loadingLevel);
}

// Language, sound, graphics, the publisher's notices and erasing progress; returns the
// erase notice, which opens the confirmation.
NoticeWidget& BuildSettings(GameObject& canvas, MainMenu& menu) {
    GameObject& settings = Veil(canvas, "SettingsPanel", {0.04f, 0.07f, 0.15f, 0.55f});
    GameObject& sbox = Panel(settings, "BackGround", {0.5f, 0.5f}, {860, 700}, {0, 0}, kPanelColor, 26.0f);
    Label(sbox, "Heading", {0.5f, 1.0f}, {600, 70}, {0, -48}, "", 44.0f, "settings").bold = true;
    // Rows are placed down from the box's top edge, 70 apart, from -120 to -330. A label 300 wide
    // centred at 190 starts 40 from the left edge.
    auto rowLabel = [&](const std::string& name, float y, const std::string& key) {
        Text& t = Label(sbox, name, {0.0f, 1.0f}, {300, 56}, {190, y}, "", 32.0f, key);
        t.align = TextAlign::Left;
        return &t;
    };
    rowLabel("LanguageLabel", -120, "language");
    LanguageButtons(sbox, "Language", {1.0f, 1.0f}, {-200, -120});
    rowLabel("SoundLabel", -190, "sound");
    // Built without a handler, like Close below: the handler needs MenuSettings, which in turn
    // needs handles to this button's label and icon. The loop further down fills it in.
    GameObject& sound = ButtonBox(sbox, "Sound", {1.0f, 1.0f}, {300, 60}, {-200, -190}, kBlue, "sound_on", {});
    GameObject& soundIcon = Panel(sound, "Icon", {0.0f, 0.5f}, {44, 44}, {34, 0}, glm::vec4(0.0f), 0.0f);
    soundIcon.GetComponent<Image>()->raycastTarget = false;
    // Moves the text right by 20 to make room for the icon at the left edge.
    sound.FindChild("Label")->GetComponent<RectTransform>()->anchoredPosition.x = 20.0f;
    rowLabel("GraphicsLabel", -260, "graphics");
    // Wider than the rows with 300-unit controls, so its centre is further left: -270 + 220 and
    // -200 + 150 both end 50 from the right edge.
    GameObject& graphicsRow = Box(sbox, "Graphics", {1.0f, 1.0f}, {440, 60}, {-270, -260});
    rowLabel("FrameCapLabel", -330, "frame_cap");
    GameObject& capRow = Box(sbox, "FrameCap", {1.0f, 1.0f}, {300, 60}, {-200, -330});
    GraphicsSwitch::Build(graphicsRow, capRow, 22.0f);
    Panel(sbox, "Rule", {0.5f, 1.0f}, {740, 3}, {0, -378}, {1.0f, 1.0f, 1.0f, 0.15f}, 0.0f);
    GameObject* emailBody = nullptr;
    // The widget's root takes the place in the layout, while the caption and address go into its
    // body so that they appear and vanish together.
    NoticeWidget& email = Notice(sbox, "ServiceEmail", NoticeWidget::Kind::ServiceEmail, {0.5f, 1.0f}, {740, 56},
                                 {0, -418}, emailBody);
    Text& emailLabel = Label(*emailBody, "Label", {0.0f, 0.5f}, {300, 50}, {150, 0}, "", 28.0f, "customer_service");
    emailLabel.align = TextAlign::Left;
    Text& address = Label(*emailBody, "Address", {1.0f, 0.5f}, {420, 50}, {-210, 0}, "", 28.0f);
    address.align = TextAlign::Right;
    address.color = kGold;
    email.addressText = Handle<Text>(address);
    NoticeWidget& privacy = NoticeButton(sbox, "PrivacyPolicy", NoticeWidget::Kind::PrivacyPolicy, {0.5f, 1.0f},
                                         {230, 60}, {-250, -492}, kGrey, "privacy_policy");
    NoticeWidget& moreGames = NoticeButton(sbox, "MoreGames", NoticeWidget::Kind::MoreGames, {0.5f, 1.0f}, {230, 60},
                                           {0, -492}, kGrey, "more_games");
    NoticeWidget& erase = NoticeButton(sbox, "EraseProgress", NoticeWidget::Kind::AccountDeletion, {0.5f, 1.0f},
                                       {230, 60}, {250, -492}, kRed, "erase_progress");
    erase.body->FindChild("EraseProgress")->FindChild("Label")->GetComponent<Text>()->fontSize = 22.0f;
    GameObject& close = ButtonBox(sbox, "Close", {0.5f, 0.0f}, {220, 64}, {0, 54}, kGreen, "close", {});
    Focusable(settings, &close, {});  // its back: "Close", below
    // Takes the title screen's handle from the menu, which BuildMainScreen has already stored
    // there.
    MenuSettings& menuSettings = settings.AddComponent<MenuSettings>([&](MenuSettings& m) {
        m.mainScreen = menu.menu_buttons;
        m.soundLabel = Handle<LocalizedLabel>(sound.FindChild("Label")->GetComponent<LocalizedLabel>());
        m.soundIcon = Handle<Image>(soundIcon.GetComponent<Image>());
        m.noticeRow = {Handle<NoticeWidget>(privacy), Handle<NoticeWidget>(moreGames), Handle<NoticeWidget>(erase)};
    });
    Handle<MenuSettings> sh(menuSettings);
    // Both buttons share one handler that tells them apart by object name. The name is copied into
    // the closure, so renaming either object in this builder also changes what Buttons receives.
    for (GameObject* b : {&sound, &close})
        b->GetComponent<Button>()->onClick = [sh, name = b->name] {
            if (MenuSettings* m = sh.get()) m->Buttons(name);
        };
    // Has to follow the loop: before it, Close has no onClick, and the copy made here would be
    // empty, leaving Escape without effect.
    settings.GetComponent<FocusScope>()->onBack = close.GetComponent<Button>()->onClick;
    settings.SetActive(false);

    menu.settings_panel = Handle<GameObject>(settings);
    return erase;
}

// The confirmation before progress is erased on this computer.
void BuildEraseDialog(GameObject& canvas, NoticeWidget& erase) {
    GameObject& eraseGo = Veil(canvas, "EraseDialog", {0.0f, 0.0f, 0.0f, 0.6f});
    GameObject& ebox = Panel(eraseGo, "BackGround", {0.5f, 0.5f}, {680, 340}, {0, 0}, {0.07f, 0.10f, 0.18f, 1.0f}, 26.0f);
    Label(ebox, "Message", {0.5f, 1.0f}, {600, 170}, {0, -110}, "", 32.0f, "erase_question");
    EraseProgressDialog& eraseDialog = eraseGo.AddComponent<EraseProgressDialog>();
    Handle<EraseProgressDialog> edh(eraseDialog);
    // Makes a handler for a given button name. It stores the pointer, not a copy of the text, so
    // only string literals should be passed in.
    auto erasePress = [edh](const char* name) {
        return [edh, name] {
            if (EraseProgressDialog* d = edh.get()) d->Buttons(name);
        };
    };
    // Yes and No stand side by side with Ok centred between them. The dialog component gets a
    // handle to each of the three, so it can choose which to show.
    GameObject& eraseYes = ButtonBox(ebox, "EraseYes", {0.5f, 0.0f}, {220, 72}, {-130, 70}, kRed, "yes", erasePress("EraseYes"));
    GameObject& eraseNo = ButtonBox(ebox, "EraseNo", {0.5f, 0.0f}, {220, 72}, {130, 70}, kGreen, "no", erasePress("EraseNo"));
    GameObject& eraseOk = ButtonBox(ebox, "EraseOk", {0.5f, 0.0f}, {220, 72}, {0, 70}, kGreen, "ok", erasePress("EraseOk"));
    // The keys start on the safe answer; going back answers no, or after an erase, ok.
    Focusable(eraseGo, &eraseNo, [edh, ok = Handle<GameObject>(eraseOk)] {
        if (EraseProgressDialog* d = edh.get()) d->Buttons(ok && ok->ActiveSelf() ? "EraseOk" : "EraseNo");
    });
    eraseDialog.message = Handle<LocalizedLabel>(ebox.FindChild("Message")->GetComponent<LocalizedLabel>());
    eraseDialog.yesButton = Handle<GameObject>(eraseYes);
    eraseDialog.noButton = Handle<GameObject>(eraseNo);
    eraseDialog.okButton = Handle<GameObject>(eraseOk);
    Handle<GameObject> eraseHandle(eraseGo);
    // Links the settings button to this dialog: the notice calls onEraseHere, which only opens the
    // question. Nothing is erased until the dialog's own buttons are used.
    erase.onEraseHere = [eraseHandle] {
        if (GameObject* d = eraseHandle.get()) d->SetActive(true);
    };
    eraseGo.SetActive(false);

}

// Too few coins for a truck: the free-cash offer or cancel.
void BuildNotEnoughCoins(GameObject& canvas, MainMenu& menu) {
    const Handle<MainMenu> h(menu);
    auto call = [h](void (MainMenu::*op)()) { return Call(h, op); };
    GameObject& noMoney = Veil(canvas, "NoMoneyPanl", {0.0f, 0.0f, 0.0f, 0.55f});
    GameObject& noMoneyBox = Panel(noMoney, "BackGround", {0.5f, 0.5f}, {620, 320}, {0, 0}, kPanelColor, 26.0f);
    Label(noMoneyBox, "Text", {0.5f, 1.0f}, {560, 70}, {0, -60}, "", 42.0f, "not_enough_coins").color = kGold;
    GameObject& moneyYes = ButtonBox(noMoneyBox, "MoneyYes", {0.5f, 0.5f}, {520, 80}, {0, -5}, kGreen, "free_cash",
                                     call(&MainMenu::MoneyYesBtn));
    moneyYes.FindChild("Label")->GetComponent<Text>()->fontSize = 28.0f;
    GameObject& moneyNo = ButtonBox(noMoneyBox, "MoneyNo", {0.5f, 0.0f}, {220, 64}, {0, 60}, kGrey, "cancel",
                                    call(&MainMenu::MoneyNoBtn));
    // Going back does the same as Cancel, while the focus starts on the free-cash offer.
    Focusable(noMoney, &moneyYes, call(&MainMenu::MoneyNoBtn));
    noMoney.SetActive(false);

    menu.NoMoneyPanl = Handle<GameObject>(noMoney);
    menu.money_yes_button = Handle<Button>(*moneyYes.GetComponent<Button>());
    menu.money_no_button = Handle<Button>(*moneyNo.GetComponent<Button>());
    // The label is looked up with a check: without a LocalizedLabel on the button, money_yes_label
    // stays unset instead of being built from null.
    if (auto* label = moneyYes.FindChild("Label")->GetComponent<LocalizedLabel>())
        menu.money_yes_label = Handle<LocalizedLabel>(*label);
}

// The notice of a language change: a small toast in the top-right corner, under the
// language buttons and clear of the title and its subtitle, taking no presses.
void BuildLanguageNotice(GameObject& canvas, MainMenu& menu) {
    // Spans from 88 to 138 below the top edge, so it begins 8 units under the language row, which
    // ends at 80.
    GameObject& languageNotice = Panel(canvas, "LanguageNotice", {1.0f, 1.0f}, {230, 50}, {-140, -113},
                                       {0.03f, 0.05f, 0.10f, 0.9f}, 25.0f);
    languageNotice.GetComponent<Image>()->raycastTarget = false;
    languageNotice.AddComponent<CanvasGroup>([](CanvasGroup& g) { g.blocksRaycasts = false; });
    Text& languageNoticeText = Label(languageNotice, "Text", {0.5f, 0.5f}, {222, 44}, {0, 0}, "", 25.0f);
    languageNoticeText.color = kGold;
    languageNoticeText.bold = true;
    languageNotice.SetActive(false);

    // The menu is given the text, not the toast itself; the panel that has to be shown or hidden
    // is the text's parent.
    menu.language_notice = Handle<Text>(languageNoticeText);
}

// "Exit the game?", above the black screen: Escape may open it mid-move.
void BuildExitDialog(GameObject& canvas, MainMenu& menu) {
    GameObject& exitGo = Fill(canvas, "ExitDialog");
    GameObject& exitBackground = Veil(exitGo, "ExitBackground", {0.0f, 0.0f, 0.0f, 0.6f});
    // The shade is switched off separately from the dialog root, so activating the root alone does
    // not darken the screen. The menu gets its own handle to it.
    exitBackground.SetActive(false);
    GameObject& exitPanel = Panel(exitGo, "BackGround", {0.5f, 0.5f}, {600, 330}, {0, 0}, kPanelColor, 26.0f);
    // The panel begins at the dialog's shrunk scale, and ExitDialog gets its transform so that it
    // can be scaled from there.
    exitPanel.localScale = glm::vec3(ExitDialog::kShrunkScale);
    ExitDialog& exitDialog = exitGo.AddComponent<ExitDialog>([&](ExitDialog& d) {
        d.backGroundRectTrans = Handle<RectTransform>(exitPanel.GetComponent<RectTransform>());
    });
    Handle<ExitDialog> eh(exitDialog);
    auto press = [eh](const char* name) {
        return [eh, name] {
            if (ExitDialog* d = eh.get()) d->Buttons(name);
        };
    };
    Label(exitPanel, "Question", {0.5f, 1.0f}, {560, 80}, {0, -70}, "", 40.0f, "exit_question");
    ButtonBox(exitPanel, "Yes", {0.5f, 0.0f}, {200, 72}, {-115, 140}, kRed, "yes", press("Yes"));
    GameObject& exitNo = ButtonBox(exitPanel, "No", {0.5f, 0.0f}, {200, 72}, {115, 140}, kGreen, "no", press("No"));
    // Focus starts on No and going back also answers No, so leaving takes a deliberate choice of
    // Yes.
    Focusable(exitGo, &exitNo, press("No"));
    // "RateUs" has no behaviour in the dialog's own handler: the notice widget opens the
    // game's page, and hides the control where the host has none.
    NoticeWidget& rate = NoticeButton(exitPanel, "RateUs", NoticeWidget::Kind::RateUs, {0.5f, 0.0f}, {260, 56},
                                      {0, 52}, kBlue, "rate_us");
    Button* rateButton = rate.body->FindChild("RateUs")->GetComponent<Button>();
    // Wraps the handler NoticeButton installed. The old one is captured before the assignment
    // replaces it, then the dialog's handler runs first and the notice's second; assigning without
    // the capture would lose the opening of the page.
    rateButton->onClick = [first = rateButton->onClick, dialog = press("RateUs")] {
        dialog();
        first();
    };
    exitGo.SetActive(false);

    menu.exit_dialog = Handle<GameObject>(exitGo);
    menu.exitBackground = Handle<GameObject>(exitBackground);
}

}  // namespace

void BuildMainMenuScene(Scene& s) {
    const TruckCatalog& catalog = ShippedTruckCatalog();
    BuildShowroom(s);

    GameObject& display = Place(s, "DisplayPoint", {0.0f, kPodiumHeight, 0.0f}, kDisplayYaw);
    // The point the camera looks at and circles, 1.9 m above the ground and so 1.5 m over the
    // podium's top.
    GameObject& cameraTarget = Place(s, "CameraTarget", {0.0f, 1.9f, 0.0f});

    GameObject& cam = s.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    // Lies well past the fog's end at 360, so distant scenery fades out before it would be cut
    // off.
    cam.AddComponent<Camera>([](Camera& c) { c.farClip = 600.0f; });
    CameraOrbit& orbit = cam.AddComponent<CameraOrbit>([&](CameraOrbit& o) {
        o.target = Handle<GameObject>(cameraTarget);
        o.distance = kCameraDistance;
    });
    // The starting pose comes from CameraOrbit's own functions, so the camera already stands on
    // its orbit. The rotation has to be set first, because the position is worked out from it.
    cam.localRotation = CameraOrbit::OrbitRotation(kCameraYaw, kCameraPitch);
    cam.localPosition = CameraOrbit::OrbitPosition(cam.localRotation, cameraTarget.Position(), orbit.distance,
                                                   orbit.xOffSet, orbit.yOffSet);

    GameObject& menuGo = s.CreateObject("MainMenu");
    // Exists before any screen is built, since every builder that takes a menu stores its handles
    // in this component.
    MainMenu& menu = menuGo.AddComponent<MainMenu>();

    GameObject& canvas = s.CreateObject("Canvas");
    menu_widgets::ScreenCanvas(canvas);

    // Drawn in this order, each above the last.
    BuildMainScreen(canvas, menu);
    BuildGarage(canvas, menu, catalog);
    BuildLevelSelection(canvas, menu);
    BuildLoadingScreen(canvas, menu);
    // BuildSettings runs first, as the argument, and returns the erase notice that the dialog
    // hooks into. That also puts the question after the settings panel in drawing order.
    BuildEraseDialog(canvas, BuildSettings(canvas, menu));
    BuildNotEnoughCoins(canvas, menu);
    // The free-cash offer, and the notice over it and over the not-enough-coins panel.
    const FreeCashOffer offer = BuildFreeCashOffer(canvas, Handle<GameObject>(), menu.earning_text);
    const VideoNotice notice = BuildVideoNotice(canvas);
    // Joins the two after both are built: the offer can open the notice, and the notice, created
    // later, is drawn over it.
    offer.dialog->vidoeAdNotAvailableDialog = notice.root;

    // The black screen of a move between panels.
    GameObject& black = Veil(canvas, "BlackImage", {0.0f, 0.0f, 0.0f, 0.0f});
    black.SetActive(false);
    menu.black_image = Handle<GameObject>(black);
    BuildLanguageNotice(canvas, menu);
    BuildExitDialog(canvas, menu);
    TitleCard::AddTo(canvas);

    menu.vehicleSpwanPosition = Handle<GameObject>(display);
    // The menu gets the roots of the offer and the notice, so it can open either one directly as
    // well as through the offer's own link.
    menu.rewardedAdDialog = offer.root;
    menu.vidoeAdNotAvailableDialog = notice.root;

    PlaceTimeGame(s);
}

}  // namespace hh
