#pragma once
// Interface queries: hit testing in drawing order, pressing buttons, fades.

#include <glm/glm.hpp>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace hh::ui {

// One interface object in drawing order.
struct DrawItem {
    GameObject* object;
    Canvas* canvas;
    UiRect rect;  // canvas units
};

// Every active interface object (with a RectTransform under a Canvas) in the order it
// is drawn: canvases by sorting order, then depth-first, parents before children.
std::vector<DrawItem> DrawOrder(Engine& engine, const glm::vec2& screenPixels);

// How much the scales of an interface object and the ones above it shrink (or grow)
// it on the canvas, each axis (what its drawn rectangle holds of its laid-out size).
glm::vec2 LossyScale(const GameObject& go);

// The button a press at `canvasPoint` lands on: the last-drawn active, interactable
// button whose rectangle contains it, unless a later-drawn graphic that catches
// presses covers it. nullptr when nothing is hit.
Button* HitTest(Engine& engine, const glm::vec2& canvasPoint, const glm::vec2& screenPixels);
// The same over a drawing order already at hand (several tests in one frame).
Button* HitTest(const std::vector<DrawItem>& order, const glm::vec2& canvasPoint);

// A modal panel's shade: an active graphic that catches presses and covers the whole
// canvas (`canvasSize`, canvas units).
bool IsModalShade(const DrawItem& item, const glm::vec2& canvasSize);

// Whether a modal panel is drawn over `canvas` (a shade on a canvas drawn after it, that
// presses reach): keys meant for what lies beneath should wait until it is closed.
bool CoveredByModal(Engine& engine, const Canvas& canvas);

// A panel playing its close animation (`closing` true until it hides or shows again)
// lets presses, keys and the focus through to what lies beneath at once, as if it had
// already gone: a key pressed while it shrinks away is not lost on it. Uses the
// panel's CanvasGroup (added when missing); its opacity is left alone.
void SetClosing(GameObject& panel, bool closing);

// A press and release at a window pixel (origin top left), as the mouse and touch do.
bool ClickAt(Engine& engine, const glm::vec2& pixel, const glm::vec2& screenPixels);

// Presses the active button of that name through the same path a click takes: the
// centre of its rectangle is hit-tested. False when no such button is visible or
// something else is on top of it.
bool PressButton(Engine& engine, const std::string& name);

// Fades a widget's opacity: the opacity group on the object when there is one, else
// the alpha of its graphic.
Tweens::Ref FadeAlpha(Engine& engine, GameObject& go, float to, float duration);
float Alpha(const GameObject& go);

}  // namespace hh::ui
