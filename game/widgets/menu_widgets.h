#pragma once
// Small builders for the menu's interface, in canvas units of the 1280×720 reference
// canvas (origin bottom left, y up). Each adds a child to `parent` and returns it.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace hh {

class GameObject;
class Image;

namespace menu_widgets {

// The game's colours, for the menu and the in-game panels alike: a navy card with a
// gold title bar, buttons in green, blue, orange, red or grey, purple for every "watch
// a video" control, amber for fuel.
namespace palette {
inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr glm::vec4 kInk{0.08f, 0.07f, 0.10f, 1.0f};  // dark words on gold
inline constexpr glm::vec4 kGold{1.0f, 0.78f, 0.12f, 1.0f};
inline constexpr glm::vec4 kNavy{0.08f, 0.17f, 0.40f, 1.0f};  // an in-game panel's card (opaque: the world under it need not be drawn)
inline constexpr glm::vec4 kPanelColor{0.07f, 0.10f, 0.18f, 0.88f};  // a menu panel, over the garage
inline constexpr glm::vec4 kGreen{0.16f, 0.70f, 0.30f, 1.0f};
inline constexpr glm::vec4 kBlue{0.14f, 0.46f, 0.90f, 1.0f};
inline constexpr glm::vec4 kOrange{0.97f, 0.55f, 0.10f, 1.0f};
inline constexpr glm::vec4 kRed{0.82f, 0.25f, 0.22f, 1.0f};
inline constexpr glm::vec4 kGrey{0.35f, 0.39f, 0.46f, 1.0f};
inline constexpr glm::vec4 kPurple{0.56f, 0.30f, 0.88f, 1.0f};
inline constexpr glm::vec4 kAmber{0.93f, 0.42f, 0.08f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};  // behind a panel, over the game
}  // namespace palette

// A box of `size` whose pivot (its centre) sits `pos` from the anchor point `anchor`
// (0..1 of the parent).
GameObject& Box(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos);
// A filled, rounded look on `go`; with `catchesPresses` false a press goes through it to
// what lies below.
Image& Paint(GameObject& go, const glm::vec4& color, float cornerRadius, bool catchesPresses = true);
// Makes `go` a canvas covering the whole screen, drawn in `sortingOrder` (higher on
// top); returns it.
GameObject& ScreenCanvas(GameObject& go, int sortingOrder = 0);
// A child filling its parent.
GameObject& Fill(GameObject& parent, const std::string& name);
// A filled rectangle.
GameObject& Panel(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                  const glm::vec4& color, float cornerRadius = 16.0f);
// A text box; `key` non-empty makes the words follow the interface language.
Text& Label(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
            const std::string& words, float fontSize, const std::string& key = "");
// How written words look; the defaults are a text widget's own.
struct TextLook {
    float size = 32.0f;  // font size, canvas units
    glm::vec4 colour{1.0f};
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool outline = false;   // a dark rim, for words over the 3D view
    float fitWidth = 0.0f;  // canvas units the words must fit in (smaller type for long ones); 0: any width
};
// An interface text by its key: written with it, the words follow the interface language.
struct TextKey {
    std::string key;
};
// Words on `go` that let presses through to what lies below.
Text& Write(GameObject& go, const std::string& words, const TextLook& look);
Text& Write(GameObject& go, const TextKey& text, const TextLook& look);

// A button with a label filling it (or an icon when `icon` is set); pressing it calls
// `onClick`. The object is named `name`: that is the name dialog handlers branch on.
GameObject& ButtonBox(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size, glm::vec2 pos,
                      const glm::vec4& color, const std::string& key, std::function<void()> onClick,
                      const std::string& icon = "");

// About how many font sizes wide a UTF-8 text is drawn: a Chinese character takes one,
// a Latin letter a little over half. At least 1.
float TextEms(const std::string& text);

// What a press of the button named `name` does on a panel: tells the panel's handler
// (whose Buttons branches on the name), while the handler is still there.
template <class Handler>
std::function<void()> PressTo(Handler& handler, const std::string& name) {
    Handle<Handler> target(handler);
    return [target, name] {
        if (Handler* h = target.get()) h->Buttons(name);
    };
}

// A button of a choice (language, graphics): the chosen one gold with dark words and a
// tick in its corner (its child "Tick", see ChoiceTick), the others dim without one. The
// words are the button's child "Label". The focus ring, an outline drawn round a
// button, looks different from a chosen face, so the two never read as one another.
void LightChoice(Image* face, bool chosen);
// Adds the tick LightChoice shows on a chosen button: a small green disc with a check,
// at the button's top-right corner; hidden until the button is chosen.
GameObject& ChoiceTick(GameObject& button);

}  // namespace menu_widgets
}  // namespace hh
