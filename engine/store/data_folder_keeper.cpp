#include "engine/store/data_folder_keeper.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace hh {

void KeepDataFolder() {
#if defined(__EMSCRIPTEN__)
    // The page (web/index.html) owns the copying; a page without it keeps nothing.
    EM_ASM({
        if (Module["keepDataFolder"]) Module["keepDataFolder"]();
    });
#endif
}

}  // namespace hh
