#pragma once
// The objective banner: the first time it shows in its scene it fades in over 1 s,
// stays, fades out from 5 s to 6 s and hides itself at 6 s. The fades act on the
// banner's own object (its opacity group).

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class RectTransform;

class ObjectiveDialog : public Component {
public:
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kFadeOutDelay = 5.0f;  // seconds after showing
    static constexpr float kHideDelay = 6.0f;     // seconds after showing

    Handle<RectTransform> rectTrans;  // held; the fades look up the banner itself

    void DeActivate();

    void OnEnable() override;

private:
    bool shown_ = false;  // the banner sequence has run in this scene
};

}  // namespace hh
