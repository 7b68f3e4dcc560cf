#pragma once
// A panel as a scene builder hands it on: its root object (shown and hidden as one)
// and the component on that root that runs it. Both read null once the panel is gone.

#include "engine/core/handle.h"

namespace hh {

class GameObject;

template <class Dialog>
struct ScenePanel {
    Handle<GameObject> root;
    Handle<Dialog> dialog;  // on `root`
};

}  // namespace hh
