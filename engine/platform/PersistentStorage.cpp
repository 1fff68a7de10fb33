#include "engine/platform/PersistentStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void PersistDataFolder() {
#ifdef __EMSCRIPTEN__
    // web/shell.js defines the copy; a page without it (a bare build) keeps the files in memory only.
    EM_ASM({
        if (Module.persistDataFolder) Module.persistDataFolder();
    });
#endif
}

}  // namespace engine
