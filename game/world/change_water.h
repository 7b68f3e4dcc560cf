#pragma once
// Steps through prepared water variants: on every frame in which a key, a gamepad
// button, a mouse button or a finger goes down, the next entry of `waters` (after the
// last, the first again) is shown with all of its children and every other entry is
// hidden with all of its children. With no entries a press changes nothing.
//
// Any press counts, so this belongs in a scene where presses mean nothing else (the
// water showcase), never where the driving keys are in use.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace hh {

class ChangeWater : public Component {
public:
    std::vector<Handle<GameObject>> waters;  // the variants, in switching order

    void Update() override;

    int32_t CurrentIndex() const { return currentIndex_; }

private:
    int32_t currentIndex_ = 0;
};

// Shows or hides `go` and every object below it.
void SetActiveWithChildren(GameObject& go, bool active);

}  // namespace hh
