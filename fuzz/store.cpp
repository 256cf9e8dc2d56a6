// The store on damaged files: the input is the store file found at start-up. It is opened, a
// won level is written and flushed, and the file is opened again. Whatever the file held, a
// flush that reported success must be there after the reopen (else progress goes backwards).

#include "fuzz/FuzzSupport.h"

#include "engine/store/KeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A fresh folder each time: a damaged file is moved aside beside it, with its WAL files.
    const std::filesystem::path folder = fuzz::Scratch().Path() / "store";
    std::filesystem::remove_all(folder);
    const std::string path = (folder / "store.sqlite").string();
    fuzz::WriteFile(path, fuzz::Bytes(data, size));

    Log& log = fuzz::QuietLog();
    bool flushed = false;
    {
        KeyValueStore store(log, path);
        store.GetInt("LevelNumber");  // what the game reads first
        store.BeginBatch();
        store.SetInt("LevelNumber", 7);
        store.SetInt("CompletedLevelValue", 1000);
        store.SetString("SelectedSkin", "Skin2");
        flushed = store.EndBatch();
    }
    if (!flushed) return 0;
    KeyValueStore reopened(log, path);
    if (reopened.GetInt("LevelNumber") != std::optional<int32_t>(7) ||
        reopened.GetInt("CompletedLevelValue") != std::optional<int32_t>(1000))
        fuzz::Broken("a flushed value is gone after the reopen");
    if (reopened.GetString("SelectedSkin") != std::optional<std::string>("Skin2"))
        fuzz::Broken("a flushed string is gone after the reopen");
    return 0;
}
