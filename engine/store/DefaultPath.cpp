// The store's medium on a computer: a file in the user's data folder, made durable by SQLite itself.

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreMedium.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace {

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    // No HOME (a service, a bare container): ask the password database.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return found->pw_dir;
    return {};
}

}  // namespace

std::string KeyValueStore::DefaultPath()
{
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    std::string data;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        data = xdg;
    } else {
        std::string home = HomeFolder();
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    while (data.size() > 1 && data.back() == '/') data.pop_back();
    return data + "/legwork/store.sqlite";
}

bool StoreMediumUsable(std::string&) { return true; }

void StoreFileSaved(const std::string&) {}
