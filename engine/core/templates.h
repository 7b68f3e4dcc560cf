#pragma once
// Templates: hierarchies stored under resource paths ("RigAssets/Voltrak1") and
// copied into the active scene. A template is a build function that fills in a root
// object; copying runs it in a build batch so components wake with their settings.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <map>
#include <string>

namespace hh {

class GameObject;
class Engine;

struct Template {
    std::string path;
    std::string name;  // the last part of the path
    std::function<void(GameObject& root)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Templates {
public:
    static constexpr const char* kCopySuffix = "(Clone)";  // 7 characters

    void Register(const std::string& path, std::function<void(GameObject& root)> build);
    bool Has(const std::string& path) const { return byPath_.count(path) != 0; }
    // The template at `path`, or an empty one (false) when nothing is registered.
    Template Load(const std::string& path) const;
    // A fresh copy in the active scene, shown, named after the template plus the copy
    // suffix.
    GameObject& Instantiate(Engine& engine, const Template& t, const glm::vec3& position,
                            const glm::quat& rotation) const;

private:
    std::map<std::string, Template> byPath_;
};

}  // namespace hh
