/*
 * Measures where a trailer's kingpin lies from a truck's connector and how far their headings
 * differ. Both measurements climb from the connector to its topmost parent, since the truck's
 * heading is that root's. MeasureHitch takes the straight distance, height included;
 * MeasureApproach drops height and splits the gap along and across the truck.
 */
#include "game/gameplay/hitch_window.h"

#include <glm/glm.hpp>

#include <cmath>

#include "engine/core/game_object.h"

namespace hh {

float HeadingDifference(const GameObject& a, const GameObject& b) {
    const glm::vec3 fa = a.Forward(), fb = b.Forward();
    const float ya = std::atan2(fa.x, fa.z), yb = std::atan2(fb.x, fb.z);
    // Headings of 170 and -170 degrees are 340 apart here; the fold below makes that 20.
    float d = std::fmod(std::abs(ya - yb), 6.2831853f);
    if (d > 3.14159265f) d = 6.2831853f - d;
    return glm::degrees(d);
}

HitchAlignment MeasureHitch(const GameObject& connector, const GameObject& trailer) {
    const GameObject* pin = trailer.FindChild("HitchPoint");
    const glm::vec3 kingpin = pin ? pin->Position() : trailer.Position();
    const GameObject* truck = &connector;
    while (truck->Parent()) truck = truck->Parent();
    return {glm::distance(connector.Position(), kingpin), HeadingDifference(*truck, trailer)};
}

}  // namespace hh

namespace hh {

HitchApproach MeasureApproach(const GameObject& connector, const GameObject& trailer) {
    const GameObject* pin = trailer.FindChild("HitchPoint");
    const glm::vec3 kingpin = pin ? pin->Position() : trailer.Position();
    const GameObject* truck = &connector;
    while (truck->Parent()) truck = truck->Parent();
    glm::vec3 f = truck->Forward();
    f.y = 0.0f;
    // A truck pointing straight up or down has no ground direction, and normalizing a zero vector
    // would give NaN.
    f = glm::length(f) > 1e-4f ? glm::normalize(f) : glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 side(f.z, 0.0f, -f.x);
    glm::vec3 d = kingpin - connector.Position();
    d.y = 0.0f;
    return {std::abs(glm::dot(d, side)), glm::dot(d, f), HeadingDifference(*truck, trailer)};
}

}  // namespace hh
