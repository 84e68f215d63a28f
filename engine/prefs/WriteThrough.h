#pragma once

namespace engine {

// Every file the game keeps in its data folder (the preferences, the local game services' file)
// calls SavedToDataFolder() once a write of it is committed, or once a file there is renamed.
//
// On the desktop the commit is already on disk and this does nothing. In the browser the data folder
// is an in-memory copy of the player's IndexedDB: the call asks the page to write it out now (the page
// runs one write-out at a time and runs one more if saves came in meanwhile), so a tab closed right after
// a save keeps it. A write-out that fails is told to the player by the page.
void SavedToDataFolder();

}  // namespace engine
