#pragma once
// StoreMedium: what keeping the store's file takes on each platform (internal to engine/store).
// One implementation per build: DefaultPath.cpp on a computer (a file in the user's data folder),
// web/BrowserStoreMedium.cpp in a web page (a file in a folder that the page reads back from the
// browser's IndexedDB before the game starts and writes back to it after every save).
// KeyValueStore::DefaultPath() is part of it. Main thread only.

#include <string>

// False when files cannot be kept here at all (the browser refused its storage: a private
// window, no quota), with the reason; the store then runs in memory.
bool StoreMediumUsable(std::string& reason);

// Called after every committed save of the store's file at `path`. On a computer nothing is left
// to do (SQLite has synced the file); a page writes the folder back to the browser's storage.
void StoreFileSaved(const std::string& path);
