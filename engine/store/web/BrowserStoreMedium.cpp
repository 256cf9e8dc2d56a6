// The store's medium in a web page: a file in /persist, the folder BrowserStore.pre.js keeps in
// the browser's IndexedDB. SQLite works on the in-memory copy; each committed save is written back.

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreMedium.h"

#include <emscripten.h>


namespace {

// Copies the reason the browser refused its storage into `buffer`; 0 when it did not.
EM_JS(int, legwork_store_refused, (char* buffer, int size), {
    var why = Module["legworkStoreRefused"];
    if (why === undefined) why = "the page did not prepare the store's folder";
    if (!why) return 0;
    stringToUTF8(why, buffer, size);
    return 1;
});

EM_JS(void, legwork_sync_store, (), {
    if (Module["legworkSyncStore"]) Module["legworkSyncStore"]();
});

}  // namespace

std::string KeyValueStore::DefaultPath() { return "/persist/store.sqlite"; }

bool StoreMediumUsable(std::string& reason)
{
    char why[256];
    if (!legwork_store_refused(why, sizeof why)) return true;
    reason = why;
    return false;
}

void StoreFileSaved(const std::string&) { legwork_sync_store(); }
