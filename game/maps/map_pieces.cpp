/*
 * Makes and moves the flat images a map is drawn with: pieces are boxes centred on their parent,
 * so positions count from its centre, and a pool hands the same ones out again on each redraw.
 */
#include "game/maps/map_pieces.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/widgets/menu_widgets.h"

namespace hh::map_pieces {

GameObject& Centred(GameObject& parent, const std::string& name, glm::vec2 size) {
    return menu_widgets::Box(parent, name, glm::vec2(0.5f), size, glm::vec2(0.0f));
}

Image& Paint(GameObject& go, const glm::vec4& color, float radius) {
    return menu_widgets::Paint(go, color, radius, false);
}

void Place(GameObject& go, glm::vec2 position) { go.GetComponent<RectTransform>()->anchoredPosition = position; }

// The length goes on the box's x side and the turn then points that side from a to b: (0,0) to
// (0,10) at width 2 gives a 10 by 2 box at (0,5), turned 90 degrees.
void LayBar(GameObject& go, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 d = b - a;
    auto* rect = go.GetComponent<RectTransform>();
    rect->anchoredPosition = 0.5f * (a + b);
    rect->sizeDelta = glm::vec2(glm::length(d), width);
    // The renderer turns an image by its object's rotation about the screen axis,
    // around the rectangle's centre.
    go.localRotation = glm::angleAxis(std::atan2(d.y, d.x), kScreenAxis);
}

GameObject& TruckMark(GameObject& parent, float size) {
    GameObject& truck = Centred(parent, "Truck", glm::vec2(size + 8.0f));
    // The fill is fully transparent, so only the icon shows.
    Image& shadow = Paint(truck, glm::vec4(0.0f), 0.0f);
    shadow.icon = "up";
    shadow.iconColor = kOutline;
    Image& arrow = Paint(Centred(truck, "Arrow", glm::vec2(size)), glm::vec4(0.0f), 0.0f);
    arrow.icon = "up";
    arrow.iconColor = kWhite;
    truck.SetActive(false);
    return truck;
}

// A reused piece keeps its last place, size, turn and colour, so the caller sets whatever may
// differ.
GameObject& Pool::Take(const char* name) {
    if (used < items.size()) {
        GameObject& go = *items[used++];
        go.SetActive(true);
        return go;
    }
    GameObject& go = Centred(*parent, name, glm::vec2(1.0f));
    Paint(go, kWhite, 0.0f);
    items.emplace_back(go);
    ++used;
    return go;
}

// With 5 items and 3 taken, hides indexes 3 and 4.
void Pool::Finish() {
    for (size_t i = used; i < items.size(); ++i)
        if (GameObject* go = items[i].get()) go->SetActive(false);
}

}  // namespace hh::map_pieces
