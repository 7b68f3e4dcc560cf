/*
 * Builds the tutorial overlay as a tree of flat rectangles, icons and texts under the given
 * canvas, then hands the moving pieces to the component that plays it. Small helpers make one
 * shape each, the road, trailer and truck builders combine them, and BuildHowToPlayPanel calls
 * those from back to front. Two lists are filled along the way: handles to the tyres, and the
 * control faces that ControlPicture appends to. HowToPlay and ControlFaces are added only once the
 * pictures they refer to exist. The vehicles, the two markers and the tutorial's end points take
 * their x positions from one set of constants, so a change there moves them together.
 */
#include "game/scenes/how_to_play_panel.h"

// Sections: look and helpers · the road and the markers · the trailer · the truck ·
// the controls · the panel

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/widgets/localized_label.h"
#include "game/widgets/menu_widgets.h"
#include "game/tutorial/control_faces.h"
#include "game/tutorial/how_to_play.h"

namespace hh {

namespace {

using menu_widgets::Box;
using menu_widgets::Fill;
using menu_widgets::TextKey;
using menu_widgets::Write;
using namespace menu_widgets::palette;

// ---- look and helpers -------------------------------------------------------------------

// The on-screen driving controls' face.
const glm::vec4 kControlFace{0.1f, 0.1f, 0.12f, 0.45f};
const glm::vec4 kTyre{0.86f, 0.87f, 0.90f, 1.0f};

// Heights in the panel's units, from its centre: the road's top edge, where the tyres
// stand.
constexpr float kRoadTop = 13.0f;
// A tyre is a square of this size centred half of it above the road: 13 + 20 = 33. Each vehicle
// subtracts its own y from that to place its wheels.
constexpr float kTyreSize = 40.0f;
constexpr float kTyreCentre = kRoadTop + 0.5f * kTyreSize;

// Where the pictures start and stop (x of their centres; the truck's y is fixed).
constexpr float kTruckY = 73.0f;
constexpr float kTruckStartX = 330.0f;
// Must equal kKingpinX - kFifthWheelOffset: -130 + 60 = -70. Change one of the three and the truck
// stops beside the hitch instead of under it.
constexpr float kTruckPickX = -70.0f;   // its fifth wheel under the kingpin
// The truck pulls from -70 to 330, a run of 400, and the green marker's place is worked out from
// the same difference.
constexpr float kTruckDropX = 330.0f;
constexpr float kTrailerX = -260.0f;
constexpr float kTrailerY = 106.0f;
// In root units like the truck's positions, not relative to the trailer; BuildTrailer subtracts
// kTrailerX to get the local 130.
constexpr float kKingpinX = -130.0f;    // the trailer's hitch point
constexpr float kFifthWheelOffset = -60.0f;  // from the truck's centre

GameObject& Rect(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 position, glm::vec4 colour,
                 float radius = 0.0f) {
    // Position counts from the parent's centre, since the anchor is the middle. Callers rely on
    // the object having an Image afterwards and dereference it unchecked.
    GameObject& go = Box(parent, name, glm::vec2(0.5f), size, position);
    menu_widgets::Paint(go, colour, radius, false);
    return go;
}

// A wheel seen from the side; `centre` in `parent`'s units from its centre.
GameObject& Tyre(GameObject& parent, const std::string& name, glm::vec2 centre) {
    // The rectangle itself is fully transparent, so only the round icon shows.
    GameObject& go = Rect(parent, name, glm::vec2(kTyreSize), centre, glm::vec4(0.0f));
    Image& image = *go.GetComponent<Image>();
    image.icon = "tyre";
    image.iconColor = kTyre;
    return go;
}

// A picture of a driving control, in the look of the device the player uses (see
// ControlFaces): the icon of the on-screen control, or a label of the key or button.
GameObject& ControlPicture(GameObject& parent, std::vector<ControlFaces::Face>& faces, const std::string& name,
                           glm::vec2 size, glm::vec2 position, const std::string& icon, const std::string& keys,
                           const std::string& pad, bool round = false) {
    // Round pictures use half the width as corner radius, which gives a circle only for a square
    // size. The others use a quarter of the shorter side: 92 x 150 gives 23.
    GameObject& go = Rect(parent, name, size, position, kControlFace, round ? size.x * 0.5f : std::min(size.x, size.y) * 0.25f);
    go.GetComponent<Image>()->icon = icon;
    Text& label = Fill(go, "Label").AddComponent<Text>([&](Text& t) {
        // Scales with the shorter side up to a cap: 76 gives about 26, while 150 would give 51 and
        // is held at 40.
        t.fontSize = std::min(40.0f, 0.34f * std::min(size.x, size.y));
        t.bold = true;
        t.raycastTarget = false;
    });
    // The last field, keysArt, starts empty; the caller fills it through faces.back() where a
    // control has separate keyboard art.
    faces.push_back({Handle<Image>(*go.GetComponent<Image>()), Handle<Text>(label), icon, keys, pad, {}});
    return go;
}

// The keyboard's steering keys, still, where the swinging wheel is for the other devices.
GameObject& SteeringKeys(GameObject& parent, glm::vec2 position) {
    GameObject& keys = Box(parent, "SteeringKeys", glm::vec2(0.5f), glm::vec2(170.0f, 96.0f), position);
    // Two caps 80 wide at -44 and 44 leave a gap of 8 between them and fit the 170-wide box.
    for (const auto& [name, text, x] : {std::tuple{"Left", "←\nA", -44.0f}, std::tuple{"Right", "→\nD", 44.0f}}) {
        GameObject& cap = Rect(keys, name, glm::vec2(80.0f, 92.0f), glm::vec2(x, 0.0f), glm::vec4(0.90f, 0.91f, 0.94f, 0.95f), 16.0f);
        // The init-capture copies the text pointer under a new name, because lambdas could not
        // capture structured bindings before C++20.
        Fill(cap, "Label").AddComponent<Text>([&, words = text](Text& t) {
            t.text = words;
            t.fontSize = 30.0f;
            t.bold = true;
            t.color = glm::vec4(0.08f, 0.10f, 0.16f, 1.0f);
            t.raycastTarget = false;
        });
    }
    // Starts hidden; the handle stored in the steering face's keysArt is how it is reached later.
    keys.SetActive(false);
    return keys;
}

Button& MakeButton(GameObject& parent, const std::string& name, glm::vec2 position, glm::vec2 size, glm::vec4 colour,
                   const std::string& icon, const std::string& key, std::function<void()> onClick) {
    GameObject& go = Box(parent, name, glm::vec2(0.5f), size, position);
    go.AddComponent<Image>([&](Image& i) {
        i.color = colour;
        i.cornerRadius = size.y * 0.3f;
    });
    // For a button 240 x 80 the icon is 44.8 wide and centred 38.4 from the left edge, so it ends
    // near 61. The label starts at 64 and is 164 wide, which leaves 12 free at the right.
    const float iconSize = size.y * 0.56f;
    GameObject& mark = Box(go, "Icon", glm::vec2(0.0f, 0.5f), glm::vec2(iconSize), glm::vec2(size.y * 0.48f, 0.0f));
    mark.AddComponent<Image>([&](Image& i) {
        i.color = glm::vec4(0.0f);
        i.icon = icon;
        i.iconColor = kWhite;
        i.raycastTarget = false;
    });
    const float left = size.y * 0.80f, width = size.x - left - 12.0f;
    Write(Box(go, "Label", glm::vec2(0.0f, 0.5f), glm::vec2(width, size.y), glm::vec2(left + width * 0.5f, 0.0f)),
          TextKey{key}, {.size = std::min(size.y * 0.40f, 32.0f), .colour = kWhite, .bold = true});
    return go.AddComponent<Button>([&](Button& b) { b.onClick = std::move(onClick); });
}

// ---- the road and the markers -----------------------------------------------------------

void BuildRoad(GameObject& root) {
    Rect(root, "Stage", glm::vec2(960.0f, 200.0f), glm::vec2(0.0f, 75.0f), glm::vec4(0.55f, 0.78f, 0.95f, 0.25f), 22.0f);
    // Centred on y = 0 and 26 high, so its top edge is at 13. kRoadTop has to follow if this
    // height changes, or the tyres sink or float.
    Rect(root, "Road", glm::vec2(960.0f, 26.0f), glm::vec2(0.0f, 0.0f), glm::vec4(0.25f, 0.26f, 0.30f, 1.0f), 8.0f);
    // Eight dashes, 120 apart, run from -420 to 420, symmetrical about the centre and inside the
    // 960-wide road.
    for (int i = 0; i < 8; ++i)
        Rect(root, "Dash" + std::to_string(i), glm::vec2(50.0f, 5.0f), glm::vec2(-420.0f + 120.0f * float(i), 0.0f),
             glm::vec4(0.95f, 0.95f, 0.90f, 0.9f));
}

GameObject& Marker(GameObject& root, const std::string& name, float x, glm::vec4 colour) {
    // As high as the road, with a radius of half that height, so the marker is a pill lying across
    // the full carriageway.
    return Rect(root, name, glm::vec2(64.0f, 26.0f), glm::vec2(x, 0.0f), colour, 13.0f);
}

// ---- the trailer -------------------------------------------------------------------------

GameObject& BuildTrailer(GameObject& root, std::vector<Handle<GameObject>>& tyres) {
    // The parts are children placed relative to this box, so moving the one object carries the
    // body, legs, kingpin and tyres along.
    GameObject& trailer = Box(root, "Trailer", glm::vec2(0.5f), glm::vec2(300.0f, 88.0f), glm::vec2(kTrailerX, kTrailerY));
    // Parts, from the trailer's centre.
    Rect(trailer, "Body", glm::vec2(300.0f, 88.0f), glm::vec2(0.0f), glm::vec4(0.93f, 0.94f, 0.96f, 1.0f), 8.0f);
    Rect(trailer, "Stripe", glm::vec2(280.0f, 16.0f), glm::vec2(0.0f, -8.0f), glm::vec4(0.14f, 0.46f, 0.90f, 1.0f), 4.0f);
    Rect(trailer, "Frame", glm::vec2(120.0f, 14.0f), glm::vec2(-78.0f, -50.0f), glm::vec4(0.20f, 0.21f, 0.24f, 1.0f), 3.0f);
    // Reaches down to 90 below the trailer's centre, which is y = 16 in the panel, just clear of
    // the road top at 13.
    Rect(trailer, "Leg", glm::vec2(8.0f, 48.0f), glm::vec2(90.0f, -66.0f), glm::vec4(0.30f, 0.31f, 0.35f, 1.0f));
    Rect(trailer, "Kingpin", glm::vec2(12.0f, 12.0f), glm::vec2(kKingpinX - kTrailerX, -49.0f),
         glm::vec4(0.85f, 0.15f, 0.12f, 1.0f), 3.0f);
    // 33 - 106 = -73: the tyres hang below the trailer's centre and touch the road whatever
    // kTrailerY is.
    const float tyreY = kTyreCentre - kTrailerY;
    tyres.emplace_back(Tyre(trailer, "Tyre2", glm::vec2(-110.0f, tyreY)));
    tyres.emplace_back(Tyre(trailer, "Tyre3", glm::vec2(-62.0f, tyreY)));
    return trailer;
}

// ---- the truck ---------------------------------------------------------------------------

GameObject& BuildTruck(GameObject& root, std::vector<Handle<GameObject>>& tyres) {
    GameObject& truck = Box(root, "Truck", glm::vec2(0.5f), glm::vec2(220.0f, 120.0f), glm::vec2(kTruckStartX, kTruckY));
    const float tyreY = kTyreCentre - kTruckY;
    Rect(truck, "Chassis", glm::vec2(220.0f, 22.0f), glm::vec2(0.0f, tyreY + 18.0f), glm::vec4(0.20f, 0.21f, 0.24f, 1.0f), 4.0f);
    Rect(truck, "FifthWheel", glm::vec2(54.0f, 10.0f), glm::vec2(kFifthWheelOffset, tyreY + 33.0f),
         glm::vec4(0.40f, 0.41f, 0.45f, 1.0f), 3.0f);
    Rect(truck, "Cab", glm::vec2(96.0f, 104.0f), glm::vec2(58.0f, 8.0f), glm::vec4(0.80f, 0.16f, 0.14f, 1.0f), 12.0f);
    Rect(truck, "Window", glm::vec2(46.0f, 36.0f), glm::vec2(76.0f, 28.0f), glm::vec4(0.70f, 0.88f, 1.0f, 1.0f), 6.0f);
    Rect(truck, "Lamp", glm::vec2(8.0f, 14.0f), glm::vec2(104.0f, -22.0f), glm::vec4(1.0f, 0.90f, 0.45f, 1.0f), 3.0f);
    // Inserting at the front puts Tyre1 in first and Tyre0 before it, so an empty list ends up in
    // name order.
    tyres.insert(tyres.begin(), Handle<GameObject>(Tyre(truck, "Tyre1", glm::vec2(-58.0f, tyreY))));
    tyres.insert(tyres.begin(), Handle<GameObject>(Tyre(truck, "Tyre0", glm::vec2(64.0f, tyreY))));
    return truck;
}

}  // namespace

// ---- the panel ---------------------------------------------------------------------------

GameObject& BuildHowToPlayPanel(GameObject& canvas) {
    GameObject& root = Fill(canvas, "HelpDialog");
    root.AddComponent<Image>([](Image& i) { i.color = kShade; });
    GameObject& board = Rect(root, "Board", glm::vec2(1040.0f, 610.0f), glm::vec2(0.0f, 8.0f), kNavy, 36.0f);
    // The board is made a raycast target explicitly, unlike the other shapes that come from Rect.
    board.GetComponent<Image>()->raycastTarget = true;
    GameObject& header = Rect(root, "Header", glm::vec2(1000.0f, 76.0f), glm::vec2(0.0f, 266.0f), kGold, 26.0f);
    Write(Fill(header, "Title"), TextKey{"help"}, {.size = 42.0f, .colour = kInk, .bold = true});

    BuildRoad(root);
    GameObject& pick = Marker(root, "PickPoint", kKingpinX, glm::vec4(0.92f, 0.12f, 0.10f, 1.0f));
    // Stands where the trailer's centre ends up, -260 + 400 = 140, whereas the red marker stands
    // at the kingpin. It starts hidden, so at first only the pick-up point shows.
    GameObject& drop = Marker(root, "DropPoint", kTrailerX + (kTruckDropX - kTruckPickX), glm::vec4(0.10f, 0.85f, 0.25f, 1.0f));
    drop.SetActive(false);

    std::vector<Handle<GameObject>> trailerTyres, truckTyres;
    GameObject& trailer = BuildTrailer(root, trailerTyres);
    GameObject& truck = BuildTruck(root, truckTyres);
    // The joined list runs from Tyre0 to Tyre3, the truck's pair first.
    std::vector<Handle<GameObject>> tyres = truckTyres;
    tyres.insert(tyres.end(), trailerTyres.begin(), trailerTyres.end());

    GameObject& info = Rect(root, "Info", glm::vec2(540.0f, 58.0f), glm::vec2(0.0f, 200.0f),
                            glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), 29.0f);
    // The component sets the caption; it follows the part, not a language change.
    Text& caption = Write(Fill(info, "Text"), MenuText(HowToPlay::kFirstCaptionKey),
                          {.size = 36.0f, .colour = HowToPlay::kFirstCaptionColour, .bold = true});

    // Labels: the keyboard's keys and the pad's controls (triggers, the left stick, the
    // north and west buttons), as the keys card and the README name them.
    std::vector<ControlFaces::Face> faces;
    GameObject& steering =
        ControlPicture(root, faces, "Steering", glm::vec2(150.0f), glm::vec2(-330.0f, -128.0f), "wheel", "", "L", true);
    // Must directly follow the Steering picture, because faces.back() is whichever face was added
    // last. The key caps sit at the same spot as the wheel they stand in for.
    faces.back().keysArt = Handle<GameObject>(SteeringKeys(root, glm::vec2(-330.0f, -128.0f)));
    GameObject& camera = ControlPicture(root, faces, "Camera", glm::vec2(76.0f), glm::vec2(-90.0f, -128.0f), "camera", "C", "Y");
    GameObject& detach = ControlPicture(root, faces, "Detach", glm::vec2(76.0f), glm::vec2(10.0f, -128.0f), "lock", "T", "X");
    GameObject& brake = ControlPicture(root, faces, "Brake", glm::vec2(100.0f, 108.0f), glm::vec2(220.0f, -140.0f), "down",
                                       "\u2193\nS", "LT");
    GameObject& race = ControlPicture(root, faces, "Race", glm::vec2(92.0f, 150.0f), glm::vec2(350.0f, -120.0f), "up",
                                      "\u2191\nW", "RT");
    // Comes after the last ControlPicture call, so the list handed over holds all five faces.
    root.AddComponent<ControlFaces>([&](ControlFaces& c) { c.faces = faces; });

    HowToPlay& tutorial = root.AddComponent<HowToPlay>([&](HowToPlay& h) {
        auto rect = [](GameObject& go) { return Handle<RectTransform>(go.GetComponent<RectTransform>()); };
        h.trailer = rect(trailer);
        h.truck = rect(truck);
        h.pickPoint = rect(pick);
        h.dropPoint = rect(drop);
        h.info = rect(info);
        h.race = rect(race);
        h.brake = rect(brake);
        h.steering = rect(steering);
        h.howToPlay = rect(board);
        h.cameraObj = rect(camera);
        h.detachObj = rect(detach);
        // Both points are positions of the truck's centre, not of the hitch or the trailer, and
        // share its y, so the drive is purely horizontal.
        h.trailerPickPoint = glm::vec3(kTruckPickX, kTruckY, 0.0f);
        h.trailerDropPoint = glm::vec3(kTruckDropX, kTruckY, 0.0f);
        h.tyres = tyres;
        h.infoText = Handle<Text>(caption);
    });
    // The button callbacks hold a handle and look the component up at each press, so a press after
    // it is gone does nothing.
    Handle<HowToPlay> h(tutorial);
    MakeButton(root, "Reset", glm::vec2(-150.0f, -250.0f), glm::vec2(240.0f, 80.0f), kOrange, "restart", "replay", [h] {
        if (HowToPlay* t = h.get()) t->Reset();
    });
    // One closure serves both the button and the back action, so leaving by key goes through GotIt
    // just as a press does.
    auto gotIt = [h] {
        if (HowToPlay* t = h.get()) t->GotIt();
    };
    Button& close = MakeButton(root, "GotIt", glm::vec2(150.0f, -250.0f), glm::vec2(240.0f, 80.0f), kGreen, "check",
                               "got_it", gotIt);
    root.AddComponent<FocusScope>([&](FocusScope& f) {
        f.firstFocus = Handle<Button>(close);
        f.onBack = gotIt;
    });
    // Hidden last, once everything is wired; the caller shows the tutorial by activating the
    // returned root.
    root.SetActive(false);
    return root;
}

}  // namespace hh
