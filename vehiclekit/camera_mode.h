#pragma once

namespace hh {

// The follow camera's views, in the order the camera-change control cycles them.
enum class CameraMode { ThirdPerson, Hood, Wheel, Fixed };

}  // namespace hh
