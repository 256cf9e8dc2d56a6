#pragma once
// What the fuzz targets share: a quiet log, a scratch folder for the files a target writes, and
// the check that stops the run on a broken promise (libFuzzer saves the input that did it).

#include "engine/core/Log.h"

#include "tests/support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

// One per process: the log says nothing (a fuzzer runs millions of inputs).
inline Log& QuietLog()
{
    static Log log;
    log.SetConsole(false);
    return log;
}

inline const TempFolder& Scratch()
{
    static const TempFolder folder("legwork-fuzz");
    return folder;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A promise of the code under test did not hold: abort, so the fuzzer keeps the input.
[[noreturn]] inline void Broken(const char* what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

inline std::string_view Bytes(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzz
