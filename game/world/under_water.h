#pragma once
// Switches the view between above and below the water as its object crosses the water
// level (its world height against underwaterLevel; exactly at the level is above).
//
// Scene start: the main camera's background becomes a deep blue. Going below: the
// above-water scenery hides, the underwater scenery shows, the main camera clears to its
// blue instead of drawing the sky and sees to 1000 m. Coming up: the reverse, with the
// sky back and the view to 500 m. Each switch happens once, on the first frame the new
// side is seen; the first switch possible is the one to above water, so an object that
// starts below the level gets the underwater view only after it has been up once.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class Camera;

class UnderWater : public Component {
public:
    int32_t underwaterLevel = 7;  // world height of the water surface, metres
    Handle<GameObject> underWaterEnvoirnment;  // shown while below the level
    Handle<GameObject> outWaterEnvoirnment;    // shown while at or above the level

    static constexpr float kAboveFarClip = 500.0f;   // metres
    static constexpr float kBelowFarClip = 1000.0f;  // metres

    void Start() override;
    void Update() override;

    bool IsUnderwaterView() const { return underwaterView_; }

private:
    Camera* MainCamera();

    Handle<Camera> camera_;
    bool justOnce_ = false;  // the switch below is due when next below the level
    bool justOnce2_ = true;  // the switch above is due when next at or above the level
    bool underwaterView_ = false;
};

}  // namespace hh
