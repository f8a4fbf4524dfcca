#include "engine/platform/storage.h"

#include <emscripten.h>

namespace engine::platform {

// The page (web/shell.js) mounts the data folder and writes it back; saves that come while a
// write-back is under way are folded into one more.
void PersistData() {
  EM_ASM({ if (Module.persistData) Module.persistData(); });
}

}  // namespace engine::platform
