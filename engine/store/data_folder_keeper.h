#pragma once
// Where the data folder is kept. On the desktop a file written and synced is on disk,
// and this does nothing. In the browser the data folder lives in memory and is copied
// to the page's own storage (IndexedDB) only when asked: every durable write (a store
// commit, a settings file replaced) asks here, and the page copies the folder soon
// after, one copy at a time, once more if writes came in while one was under way.

namespace hh {

void KeepDataFolder();

}  // namespace hh
