#pragma once
// How well a truck's fifth wheel lines up with a trailer's kingpin, and the window in
// which the hitch catches: the same numbers decide the hitch and colour the ground
// guide, so the guide is green exactly when backing on will couple.

namespace hh {

class GameObject;

struct HitchAlignment {
    float offset = 1e9f;  // m between the connector and the kingpin
    float angle = 180.0f;  // degrees between the truck's and the trailer's headings
};

// The window: the kingpin within kHitchCatchOffset of the connector (the connector's
// trigger sphere plus the kingpin ball) and the two headings within kHitchCatchAngle.
inline constexpr float kHitchCatchOffset = 0.8f;   // m
inline constexpr float kHitchCatchAngle = 35.0f;   // degrees

inline bool InCatchWindow(const HitchAlignment& a) {
    return a.offset <= kHitchCatchOffset && a.angle <= kHitchCatchAngle;
}

// The headings' difference, degrees 0..180, of two objects' forward directions on
// the ground.
float HeadingDifference(const GameObject& a, const GameObject& b);

// `connector` is the truck's "Connector"; `trailer` a trailer's root (its kingpin is
// the child "HitchPoint", or the root itself).
HitchAlignment MeasureHitch(const GameObject& connector, const GameObject& trailer);

}  // namespace hh

namespace hh {

// Where the kingpin is seen from the connector, in the truck's frame on the ground.
struct HitchApproach {
    float lateral = 1e9f;  // m across the truck's centre line
    float along = 1e9f;    // m along the truck, + ahead of the connector, - behind it
    float angle = 180.0f;  // degrees between the two headings
};
HitchApproach MeasureApproach(const GameObject& connector, const GameObject& trailer);

// Backing straight from here couples: the kingpin is behind the connector (or already
// within the catch offset of it), no further across than the catch offset, and the
// trailer within the catch angle. Once the kingpin is this close, the same as
// InCatchWindow.
inline bool LinedUpForBacking(const HitchApproach& a) {
    return a.lateral <= kHitchCatchOffset && a.along <= kHitchCatchOffset && a.angle <= kHitchCatchAngle;
}

}  // namespace hh
