#pragma once
// What the radar minimap and the large map draw with: interface pieces that only show
// (none takes a press), pooled so that a redraw moves, turns, shows and hides pieces
// made once, and the marks both maps share, so that a trailer or the truck looks the
// same on each.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/handle.h"

namespace hh {

class GameObject;
class Image;

namespace map_pieces {

// Colours both maps draw in. The radar lays its backdrop and ground a little
// see-through over the driving view (Faded).
inline constexpr glm::vec4 kBackdrop{0.03f, 0.05f, 0.10f, 1.0f};
inline constexpr glm::vec4 kGround{0.16f, 0.24f, 0.18f, 1.0f};
inline constexpr glm::vec4 kRoad{0.60f, 0.62f, 0.66f, 1.0f};
inline constexpr glm::vec4 kWater{0.22f, 0.50f, 0.90f, 1.0f};
inline constexpr glm::vec4 kTrailerDot{0.95f, 0.18f, 0.16f, 1.0f};
inline constexpr glm::vec4 kZoneGreen{0.18f, 0.88f, 0.30f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr glm::vec4 kOutline{0.02f, 0.03f, 0.06f, 0.9f};
inline constexpr glm::vec4 Faded(const glm::vec4& colour, float alpha) { return {colour.r, colour.g, colour.b, alpha}; }
// The axis the maps' widgets turn about, out of the screen.
inline constexpr glm::vec3 kScreenAxis{0.0f, 0.0f, 1.0f};

// A child of `parent` of `size` centred on it.
GameObject& Centred(GameObject& parent, const std::string& name, glm::vec2 size);
// A rounded look on `go` that lets every press through.
Image& Paint(GameObject& go, const glm::vec4& color, float radius);
// Moves a centred piece to `position` (canvas units from its parent's centre).
void Place(GameObject& go, glm::vec2 position);
// Lays the centred piece `go` as a bar `width` wide from `a` to `b`.
void LayBar(GameObject& go, glm::vec2 a, glm::vec2 b, float width);

// The truck: a white arrow of `size` pointing up, a darker one a size larger behind it
// keeping it readable on a grey road. Made hidden.
GameObject& TruckMark(GameObject& parent, float size);

// Plain white images under `parent`, made as they are first needed. A redraw sets
// `used` to 0, takes what it draws and hides the rest with Finish.
struct Pool {
    Handle<GameObject> parent;
    std::vector<Handle<GameObject>> items;
    size_t used = 0;

    // The next piece, shown: one made before, or a new one named `name`.
    GameObject& Take(const char* name);
    // Hides the pieces not taken since `used` was last set to 0.
    void Finish();
};

}  // namespace map_pieces
}  // namespace hh
