/*
 * Draws a named icon as a few rectangles, triangles, lines and circles sent to the painter.
 * DrawIcon first sets up a square centred in the given rectangle, then one chain of exact name
 * tests picks the shapes, placed in that square's own coordinates. Shapes are sent back to front,
 * so details such as a lens or a hub come after the body they sit on. Turning is left to the
 * caller, which sets it on the painter beforehand.
 */
#include "engine/render/interface_icons.h"

#include <algorithm>
#include <cmath>

#include "engine/render/ui_painter.h"

namespace hh {

void DrawIcon(UiPainter& painter, const std::string& name, glm::vec2 mn, glm::vec2 mx, const glm::vec4& c) {
    const glm::vec2 size = mx - mn;
    // The icon takes 60 % of the shorter side, which leaves a margin and keeps its proportions in
    // a wide button. In a 100 by 50 rectangle `s` is 30, so P(0.5, 0) lies 15 pixels right of the
    // centre and the stroke `t` is 3.6.
    const float s = std::min(size.x, size.y) * 0.6f;
    const glm::vec2 o = (mn + mx) * 0.5f;
    auto P = [&](float x, float y) { return o + glm::vec2(x, y) * s; };  // -0.5..0.5 square
    const float t = s * 0.12f;
    if (name == "pause") {
        painter.Rect(P(-0.35f, -0.45f), P(-0.08f, 0.45f), c, t * 0.4f);
        painter.Rect(P(0.08f, -0.45f), P(0.35f, 0.45f), c, t * 0.4f);
    } else if (name == "play" || name == "right" || name == "next") {
        painter.Triangle(P(-0.3f, -0.45f), P(0.45f, 0.0f), P(-0.3f, 0.45f), c);
    } else if (name == "left" || name == "back") {
        painter.Triangle(P(0.3f, -0.45f), P(0.3f, 0.45f), P(-0.45f, 0.0f), c);
    } else if (name == "up") {
        painter.Triangle(P(-0.45f, 0.3f), P(0.0f, -0.45f), P(0.45f, 0.3f), c);
    } else if (name == "arrow") {  // a pointer: head up, with a short shaft
        painter.Triangle(P(-0.45f, 0.05f), P(0.0f, -0.55f), P(0.45f, 0.05f), c);
        // The shaft is a rectangle made of two triangles that share a diagonal; its top edge lies
        // on the base of the head.
        painter.Triangle(P(-0.16f, 0.05f), P(0.16f, 0.05f), P(0.16f, 0.5f), c);
        painter.Triangle(P(-0.16f, 0.05f), P(0.16f, 0.5f), P(-0.16f, 0.5f), c);
    } else if (name == "down") {
        painter.Triangle(P(-0.45f, -0.3f), P(0.45f, -0.3f), P(0.0f, 0.45f), c);
    } else if (name == "close") {
        painter.Line(P(-0.4f, -0.4f), P(0.4f, 0.4f), t * 1.4f, c);
        painter.Line(P(-0.4f, 0.4f), P(0.4f, -0.4f), t * 1.4f, c);
    } else if (name == "sound_on" || name == "sound_off") {
        painter.Rect(P(-0.45f, -0.15f), P(-0.25f, 0.15f), c);
        // Two triangles form the speaker's cone, a four-sided shape from the narrow left edge to
        // the tall right one. It starts at -0.3, inside the box that ends at -0.25, so no gap
        // shows between them.
        painter.Triangle(P(-0.3f, -0.15f), P(0.05f, -0.45f), P(0.05f, 0.45f), c);
        painter.Triangle(P(-0.3f, -0.15f), P(0.05f, 0.45f), P(-0.3f, 0.15f), c);
        if (name == "sound_on") {
            painter.Circle(P(0.05f, 0.0f), s * 0.25f, c, t * 0.6f);
            painter.Circle(P(0.05f, 0.0f), s * 0.42f, c, t * 0.6f);
            painter.Rect(P(-0.2f, -0.5f), P(0.1f, 0.5f), glm::vec4(0.0f));
        } else {
            painter.Line(P(0.15f, -0.2f), P(0.45f, 0.2f), t, c);
            painter.Line(P(0.15f, 0.2f), P(0.45f, -0.2f), t, c);
        }
    } else if (name == "restart") {
        // A circular arrow: three quarters of a ring, its head at the open end
        // pointing on round (clockwise on screen).
        const float r = 0.36f;
        // Fourteen chords span 4.7 radians, from -1.2 to 3.5, about 19 degrees each. The remaining
        // 91 degrees or so are the gap.
        const int n = 14;
        glm::vec2 prev = P(r * std::cos(-1.2f), r * std::sin(-1.2f));
        for (int i = 1; i <= n; ++i) {
            const float a = -1.2f + 4.7f * float(i) / float(n);
            const glm::vec2 p = P(r * std::cos(a), r * std::sin(a));
            painter.Line(prev, p, t * 1.1f, c);
            prev = p;
        }
        // The head at angle -1.2 (upper right), tangent pointing back towards the gap.
        const float a0 = -1.2f;
        // (sin, -cos) is the ring's tangent towards smaller angles, so the tip leaves the ring's
        // start at about (0.13, -0.34) and lies in the gap at about (-0.06, -0.41). `a0` must
        // equal the angle the loop starts from.
        const glm::vec2 tip = P(r * std::cos(a0) + 0.2f * std::sin(a0), r * std::sin(a0) - 0.2f * std::cos(a0));
        // The head's base runs across the ring, from radius 0.52 to 0.20.
        const glm::vec2 outer = P((r + 0.16f) * std::cos(a0), (r + 0.16f) * std::sin(a0));
        const glm::vec2 inner = P((r - 0.16f) * std::cos(a0), (r - 0.16f) * std::sin(a0));
        painter.Triangle(outer, tip, inner, c);
    } else if (name == "home") {
        painter.Triangle(P(-0.5f, 0.0f), P(0.0f, -0.5f), P(0.5f, 0.0f), c);
        painter.Rect(P(-0.32f, 0.0f), P(0.32f, 0.45f), c);
    } else if (name == "lock") {
        // The shackle goes first: it reaches down to 0.10, and the body drawn from -0.05 covers
        // its lower end.
        painter.Circle(P(0.0f, -0.15f), s * 0.25f, c, t);
        painter.Rect(P(-0.38f, -0.05f), P(0.38f, 0.48f), c, t * 0.5f);
    } else if (name == "coin") {
        painter.Circle(o, s * 0.48f, c);
        // Darker tones scale only the colour and keep the alpha, so a fading icon fades as a
        // whole.
        painter.Circle(o, s * 0.34f, glm::vec4(glm::vec3(c) * 0.75f, c.a), t * 0.6f);
    } else if (name == "fuel") {
        painter.Rect(P(-0.35f, -0.4f), P(0.2f, 0.48f), c, t * 0.5f);
        painter.Rect(P(-0.22f, -0.28f), P(0.07f, -0.02f), glm::vec4(glm::vec3(c) * 0.4f, c.a));
        painter.Line(P(0.2f, -0.2f), P(0.42f, 0.0f), t * 0.8f, c);
        painter.Line(P(0.42f, 0.0f), P(0.42f, 0.35f), t * 0.8f, c);
    } else if (name == "camera") {
        painter.Rect(P(-0.45f, -0.25f), P(0.45f, 0.35f), c, t * 0.5f);
        painter.Rect(P(-0.15f, -0.38f), P(0.15f, -0.25f), c);
        painter.Circle(P(0.0f, 0.05f), s * 0.17f, glm::vec4(glm::vec3(c) * 0.35f, c.a));
    } else if (name == "settings") {
        for (int i = 0; i < 4; ++i) {
            // Steps of 45 degrees: four lines through the centre give eight teeth, which stand
            // 0.15 out from the disc drawn over them.
            const float a = i * 0.785398f;
            const glm::vec2 d(std::cos(a), std::sin(a));
            painter.Line(o - d * s * 0.45f, o + d * s * 0.45f, t * 1.6f, c);
        }
        painter.Circle(o, s * 0.3f, c);
        painter.Circle(o, s * 0.12f, glm::vec4(glm::vec3(c) * 0.3f, c.a));
    } else if (name == "check") {
        // Both strokes share the point (-0.1, 0.3), so the tick has no break at its corner.
        painter.Line(P(-0.4f, 0.0f), P(-0.1f, 0.3f), t * 1.4f, c);
        painter.Line(P(-0.1f, 0.3f), P(0.45f, -0.35f), t * 1.4f, c);
    } else if (name == "video") {
        painter.Rect(P(-0.5f, -0.3f), P(0.2f, 0.3f), c, t * 0.5f);
        painter.Triangle(P(0.2f, 0.0f), P(0.5f, -0.3f), P(0.5f, 0.3f), c);
    } else if (name == "wheel") {
        painter.Circle(o, s * 0.48f, c, t);
        painter.Circle(o, s * 0.1f, c);
        painter.Line(P(-0.45f, 0.0f), P(0.45f, 0.0f), t, c);
        // From the centre down only: with the line across, this makes three spokes.
        painter.Line(P(0.0f, 0.0f), P(0.0f, 0.45f), t, c);
    } else if (name == "circle") {
        painter.Circle(o, s * 0.48f, c);
    } else if (name == "tyre") {
        // A rim with four spokes inside the tyre's colour: the spokes show it turn.
        const glm::vec4 rubber(glm::vec3(c) * 0.22f, c.a);
        painter.Circle(o, s * 0.5f, rubber);
        // Each smaller disc covers the middle of the one before, which leaves a rim band from 0.25
        // to 0.33.
        painter.Circle(o, s * 0.33f, c);
        painter.Circle(o, s * 0.25f, glm::vec4(glm::vec3(c) * 0.55f, c.a));
        painter.Line(P(-0.25f, 0.0f), P(0.25f, 0.0f), t * 0.8f, c);
        painter.Line(P(0.0f, -0.25f), P(0.0f, 0.25f), t * 0.8f, c);
        painter.Circle(o, s * 0.08f, rubber);
    } else if (name == "hand") {
        painter.Rect(P(-0.12f, -0.5f), P(0.12f, 0.1f), c, t);
        painter.Rect(P(-0.35f, -0.05f), P(0.38f, 0.5f), c, t * 1.5f);
    }
}

}  // namespace hh
