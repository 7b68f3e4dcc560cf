#pragma once
// An object or component that code needs every frame, found by a scene search once
// and then kept by handle. It is searched for again only when the one kept is gone:
// destroyed (a restart, a new scene), or no longer what the search would see (hidden,
// marked for destruction, renamed). While there is none, each call searches again.
//
//   Found<GameHandler> handler_;              ...  handler_.Get(engine())
//   FoundNamed zone_{"ParkingPoint"};         ...  zone_.Get(engine())

#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/handle.h"

namespace hh {

// The first component of type T on an active object, as Engine::FindObjectOfType.
template <class T>
class Found {
public:
    T* Get(Engine& engine) {
        if (T* t = kept_.get(); t && t->gameObject().ActiveInHierarchy()) return t;
        kept_ = Handle<T>(engine.FindObjectOfType<T>());
        return kept_.get();
    }

private:
    Handle<T> kept_;
};

// The first active object of a name, as Engine::Find.
class FoundNamed {
public:
    explicit FoundNamed(std::string name) : name_(std::move(name)) {}

    GameObject* Get(Engine& engine) {
        if (GameObject* go = kept_.get(); go && go->ActiveInHierarchy() && !go->IsDestroyRequested() && go->name == name_)
            return go;
        kept_ = Handle<GameObject>(engine.Find(name_));
        return kept_.get();
    }

private:
    std::string name_;
    Handle<GameObject> kept_;
};

}  // namespace hh
