#pragma once
// Where the running mission wants the truck next: the delivery zone once a trailer is
// hitched, before that the nearest waiting trailer; nothing once it is delivered. The
// goal arrow points there, and a reset truck is set down facing its way.

#include <glm/glm.hpp>

#include <optional>

namespace hh {

class GameHandler;
class GameObject;

// `zone` is the scene's delivery zone (may be null); `from` where the truck is.
std::optional<glm::vec3> NextGoal(const GameObject* zone, const GameHandler& handler, const glm::vec3& from);

}  // namespace hh
