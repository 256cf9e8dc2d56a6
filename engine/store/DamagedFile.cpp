#include "engine/store/DamagedFile.h"

#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string TimestampNow()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Taken(const std::string& name)
{
    std::error_code ec;
    // A dangling symlink is taken too: rename would replace it.
    return fs::symlink_status(name, ec).type() != fs::file_type::not_found;
}

}  // namespace

std::optional<std::string> MoveDamagedFileAside(const std::string& path, std::string& error)
{
    static constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

    std::string base = path + ".corrupt-" + TimestampNow();
    std::string aside = base;
    for (int n = 2; Taken(aside) || Taken(aside + "-wal") || Taken(aside + "-shm") || Taken(aside + "-journal"); ++n) {
        if (n > 1000) {
            error = "no free name next to it";
            return std::nullopt;
        }
        aside = base + "-" + std::to_string(n);
    }

    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (const char* side : kSideFiles) {
        std::string from = path + side;
        if (!Taken(from)) continue;
        fs::rename(from, aside + side, ec);
        if (ec) {
            // The main file is already safe; a side file left behind could be replayed into the
            // fresh database, so report it rather than carry on silently.
            error = "moved it to " + aside + " but not " + from + " (" + ec.message() + ")";
            return std::nullopt;
        }
    }
    return aside;
}
