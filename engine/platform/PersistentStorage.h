#pragma once
// In a browser the data folder is a copy in memory of what the page keeps in its persistent storage (IndexedDB):
// a file written there lasts past the tab only once the page has copied it out. On the desktop a flushed file
// is already kept and this does nothing.

namespace engine {

// Asks the page to copy the data folder out to its storage soon (once for a burst of calls); the page reports a
// failure (no storage, a full quota) itself.
void PersistDataFolder();

}  // namespace engine
