#pragma once
// The truck's hitch, on the truck's child "Connector" next to its trigger sphere.
//
// Hitch: when a collider tagged "TrailerConnector" (a trailer's hitch point) enters the
// trigger while the active mission is not yet delivered, the trailer (the root of the
// entering collider's hierarchy) is snapped onto the connector, parented to the truck,
// freed of its rigid-body freezes, joined to the truck's body and put on its wheels; its
// label's reward becomes the mission's reward, the camera switches to its trailer view,
// the countdown starts and the mission's hitched marker shows. The steps run in order
// and stop silently at the first one that cannot be done (a label that does not parse,
// a missing child or component), keeping what was already done. One trailer at a time:
// while one is hitched, another trailer's hitch point entering is left alone (the
// hitched one's own entering again re-runs its hitch); once it is uncoupled or
// delivered, the next can be hitched.
//
// The hitch forgives a near miss but not a trailer standing across the truck: the
// trigger catches a kingpin within 0.8 m, and a kingpin that enters with the trailer
// turned more than 35 degrees from the truck waits inside the trigger until the truck
// has straightened up (HitchWindow), then hitches.
//
// DetachTrailer uncouples `trailer`; it leaves its rigid-body constraints cleared, its
// "Body" marker shown, the reward and the countdown as they are.
//
// The trigger handler runs after the physics step that produced it.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class TrailerConnector : public Component {
public:
    static constexpr const char* kObjectName = "Connector";  // the truck's child carrying it

    Handle<GameObject> trailer;  // root of the trailer hitched, or hitched last

    // Uncouples `trailer`; nothing happens while no trailer is hitched.
    void DetachTrailer();

    // The reward in a trailer label "Reward\n<coins>$": the text without its first six
    // characters and its last one, as a decimal integer with optional sign and white
    // space around it. Empty when it does not parse or does not fit 32 bits.
    static std::optional<int32_t> ParseRewardLabel(const std::string& label);

    void OnTriggerEnter(GameObject& other) override;
    void OnTriggerExit(GameObject& other) override;
    // Runs before each physics step: a waiting kingpin hitches once lined up.
    void FixedUpdate() override;

private:
    Handle<GameObject> waiting_;  // a kingpin inside the trigger, too askew to hitch yet
    bool LinedUp(const GameObject& hitchPoint) const;
    // Steps 2.. of the hitch; false at the first step that cannot be done.
    bool Hitch(GameObject& hitchPoint);
    void AdjustCamera();
};

}  // namespace hh
