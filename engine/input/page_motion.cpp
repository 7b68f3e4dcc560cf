/*
 * Copies the page's latest motion sample from JavaScript into the caller's array and turns its
 * screen angle into an SDL orientation; outside Emscripten it reports no reading.
 */
#include "engine/input/page_motion.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hh {

bool PageAccelerometer(float reading[3], SDL_DisplayOrientation& orientation) {
#if defined(__EMSCRIPTEN__)
    // Module.deviceMotion: [x, y, z, screen angle in degrees], set by the page.
    double m[4] = {0.0, 0.0, 0.0, 0.0};
    // (the page's script names its arguments $0, $1, ...)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    const int have = EM_ASM_INT({
        const m = Module["deviceMotion"];
        if (!m) return 0;
        for (let i = 0; i < 4; ++i) HEAPF64[($0 >> 3) + i] = m[i];
        return 1;
    }, m);
#pragma clang diagnostic pop
    // Both outputs are still untouched here, so the caller keeps its own values.
    if (!have) return false;
    for (int i = 0; i < 3; ++i) reading[i] = float(m[i]);
    // The second modulo brings negative angles into 0..359: -90 becomes 270, which selects flipped
    // landscape below.
    const int angle = (int(m[3]) % 360 + 360) % 360;
    orientation = angle == 90    ? SDL_ORIENTATION_LANDSCAPE
                  : angle == 180 ? SDL_ORIENTATION_PORTRAIT_FLIPPED
                  : angle == 270 ? SDL_ORIENTATION_LANDSCAPE_FLIPPED
                                 : SDL_ORIENTATION_PORTRAIT;
    return true;
#else
    (void)reading;
    (void)orientation;
    return false;
#endif
}

}  // namespace hh
