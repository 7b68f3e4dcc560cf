#pragma once
// The device's accelerometer as a browser page reads it (the page's "devicemotion"
// events, web/index.html), for the tilt steering where SDL has no sensor of its own.
// Elsewhere there is none.

#include <SDL.h>

namespace hh {

// The latest reading with gravity (m/s², device axes as SDL's accelerometer gives them:
// x right, y up the screen in its natural orientation, z out of the screen) and how
// the page is turned. False when the page has had no reading.
bool PageAccelerometer(float reading[3], SDL_DisplayOrientation& orientation);

}  // namespace hh
