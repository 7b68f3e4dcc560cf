// The windowed frame loop. (Replaced by the renderer's window loop.)
#include <cstdio>

#include "app/app_options.h"

namespace hh {

int RunWindowed(const AppOptions&) {
    std::fprintf(stderr, "hitchhaul: the window is not built yet; try --headless --demo\n");
    return 1;
}

}  // namespace hh
