#pragma once
// Where saved files live for good. On the desktop a written file is on disk already; in the
// browser the data folder is a copy in memory of the page's IndexedDB store, written back
// after each save.
namespace engine::platform {

// Called after a file of the data folder was written: keeps it (in the background).
void PersistData();

}  // namespace engine::platform
