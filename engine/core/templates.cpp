/*
 * Maps resource paths to build functions and runs one on a new root of the active scene to make a
 * copy.
 */
#include "engine/core/templates.h"

#include "engine/core/engine.h"

namespace hh {

void Templates::Register(const std::string& path, std::function<void(GameObject& root)> build) {
    // "RigAssets/Voltrak1" gets the name "Voltrak1"; registering a path again replaces its
    // template.
    const auto slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    byPath_[path] = Template{path, name, std::move(build)};
}

Template Templates::Load(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? Template{} : it->second;
}

GameObject& Templates::Instantiate(Engine& engine, const Template& t, const glm::vec3& position,
                                   const glm::quat& rotation) const {
    GameObject* root = nullptr;
    // CreateObject shows the root at once, so the batch holds back Awake until `build` has set the
    // fields.
    engine.Batch([&] {
        root = &engine.ActiveScene().CreateObject(t.name + kCopySuffix);
        root->localPosition = position;
        root->localRotation = rotation;
        t.build(*root);
    });
    return *root;
}

}  // namespace hh
