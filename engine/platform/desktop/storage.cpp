/*
 * Does nothing on the desktop, so shared code may call it unconditionally.
 */
#include "engine/platform/storage.h"

namespace engine::platform {

void PersistData() {}

}  // namespace engine::platform
