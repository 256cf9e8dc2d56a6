/*
 * Turns the argument list into CommandLine's fields in one pass from left to right. Each option is
 * matched by its exact text, and those that take a value consume the next argument and check it
 * before the pass goes on. The first problem ends the pass with a message, and fields set by
 * earlier options keep their new values. When an option is repeated the later one wins, since each
 * simply assigns its field.
 */
#include "engine/app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

// These bounds are repeated by hand in the --dt error message and in Usage, so change all three
// together.
constexpr double kMinFrameStep = 0.001;
constexpr double kMaxFrameStep = 1.0;

// Succeeds only when the whole text is a number: "12" passes, "12x" and "" fail. Range checks are
// left to the caller.
template <class T>
bool ParseNumber(std::string_view text, T& out)
{
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        std::string s(text);
        double v = std::strtod(s.c_str(), &end);
        // The first test catches text with no number at all, the second anything left over after
        // it. strtod also accepts "inf" and "nan", so the caller's range check has to turn those
        // away.
        if (end == s.c_str() || *end != '\0') return false;
        out = static_cast<T>(v);
        return true;
    } else {
        // from_chars takes no leading space or plus sign and reports a number too big for T as an
        // error. For an unsigned T a minus sign fails as well.
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && p == text.data() + text.size();
    }
}

}  // namespace

std::optional<std::string> CommandLine::Parse(int argc, const char* const* argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Advances i past the value so that the loop does not read it as an option: in "--frames
        // 10 --mute", i ends on "10" and the loop's own step reaches "--mute".
        auto value = [&](std::string_view& out) -> bool {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        // An empty path would silently mean the default one (the player's own store, say).
        auto path = [&](std::string_view& out) -> bool { return value(out) && !out.empty(); };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--autoplay") {
            autoplay = true;
        } else if (a == "--frames") {
            // ParseNumber writes straight into the field, so after "--frames -5" the error is
            // returned with frames already at -5. The default of -1 cannot be asked for here.
            if (!value(v) || !ParseNumber(v, frames) || frames < 0) return "--frames needs a whole number >= 0";
        } else if (a == "--dt") {
            // Written so that NaN fails too. Below a millisecond a run would take millions of frames
            // for a few seconds of play.
            if (!value(v) || !ParseNumber(v, dt) || !(dt >= kMinFrameStep && dt <= kMaxFrameStep))
                return "--dt needs seconds from 0.001 to 1";
        } else if (a == "--seed") {
            // Parsed into a plain integer first because seed is optional: it stays empty unless
            // the option is given, which keeps "--seed 0" distinct from no seed.
            uint64_t s = 0;
            if (!value(v) || !ParseNumber(v, s)) return "--seed needs a whole number";
            seed = s;
        } else if (a == "--levels") {
            if (!value(v) || !ParseNumber(v, levels) || levels < 0) return "--levels needs a whole number >= 0";
        } else if (a == "--width") {
            if (!value(v) || !ParseNumber(v, width) || width < 64) return "--width needs pixels >= 64";
        } else if (a == "--height") {
            if (!value(v) || !ParseNumber(v, height) || height < 64) return "--height needs pixels >= 64";
        } else if (a == "--store") {
            if (!path(v)) return "--store needs a path";
            storePath = v;
        } else if (a == "--log") {
            if (!path(v)) return "--log needs a path";
            logPath = v;
        } else if (a == "--screenshot") {
            if (!path(v)) return "--screenshot needs a path";
            screenshotPath = v;
        } else if (a == "--input") {
            if (!path(v)) return "--input needs a path";
            inputScript = v;
        } else if (a == "--audio-out") {
            if (!path(v)) return "--audio-out needs a path";
            audioOutPath = v;
        } else if (a == "--mute") {
            mute = true;
        } else if (a == "--demo") {
            demo = true;
        } else if (a == "--content") {
            if (!path(v)) return "--content needs a folder";
            contentDir = v;
        } else {
            // Stray words and empty arguments end up here too, as there are no positional
            // arguments.
            return "unknown option " + std::string(a) + " (see --help)";
        }
    }
    return std::nullopt;
}

// The limits and defaults in this text are typed by hand: 540x960 and 1/60 must match the header's
// initial values.
std::string CommandLine::Usage()
{
    return "Usage: legwork [options]\n"
           "  --headless          run without a window, at a fixed frame step\n"
           "  --frames N          run N frames, then exit\n"
           "  --dt S              headless frame step in seconds, 0.001 to 1 (default 1/60)\n"
           "  --seed N            seed the random numbers\n"
           "  --store PATH        the save file (default: the user's data folder)\n"
           "  --log PATH          also write the log to PATH\n"
           "  --screenshot PATH   render the last frame to a PNG and exit\n"
           "  --width W --height H  window or picture size (default 540x960)\n"
           "  --autoplay          let the autoplayer play\n"
           "  --levels N          with --autoplay: how many levels to play\n"
           "  --content DIR       load content from DIR\n"
           "  --input PATH        play the pointer actions of a JSON script\n"
           "  --audio-out PATH    write what the game plays to a WAV file instead of the sound device\n"
           "  --mute              no sound device\n"
           "  --demo              show the built-in demo scene instead of the game\n"
           "  --help              show this text\n";
}
