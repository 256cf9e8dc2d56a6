#pragma once
// The options of the legwork binary. Parsing never exits the process: errors come back as text.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool headless = false;
    int frames = -1;          // -1: run until the window closes (windowed) or 1 frame (headless)
    double dt = 1.0 / 60.0;   // headless frame step, seconds
    std::optional<uint64_t> seed;
    std::string storePath;    // empty: the user's data folder
    std::string logPath;
    std::string screenshotPath;
    std::string contentDir;   // empty: the built-in content folder
    std::string audioOutPath; // the mix goes to this WAV file (tests listen to it)
    bool mute = false;        // no sound device (headless runs never open one)
    std::string inputScript;  // a JSON timeline of pointer actions to play (see ScriptedPointerSource)
    bool demo = false;        // show the built-in demo scene instead of the game
    bool autoplay = false;
    int levels = 0;
    int width = 540;
    int height = 960;
    std::vector<std::string> extra;  // options a later layer understands (kept in order)

    // Returns an error message, or nothing when the arguments were understood.
    std::optional<std::string> Parse(int argc, const char* const* argv);
    static std::string Usage();
};
