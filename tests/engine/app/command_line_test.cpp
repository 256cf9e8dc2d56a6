// The legwork binary's options: what a careless or hostile command line gets back.

#include "engine/app/CommandLine.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace {

// An empty result means the line was accepted; otherwise the result holds the message. The vector
// is taken by value, so adding the program's name leaves the caller's list alone.
std::optional<std::string> Parse(CommandLine& options, std::vector<const char*> arguments)
{
    // Element 0 plays argv[0], the program's name, so the arguments under test begin at index 1 as
    // they do in a real process.
    arguments.insert(arguments.begin(), "legwork");
    return options.Parse(static_cast<int>(arguments.size()), arguments.data());
}

struct BadLine {
    std::vector<const char*> arguments;
    const char* error;  // the start of the message
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter of a failed
// case; without it the report would be the raw bytes of the struct.
void PrintTo(const BadLine& line, std::ostream* out)
{
    for (const char* argument : line.arguments) *out << '\'' << argument << "' ";
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, IsRefusedWithAMessage)
{
    CommandLine options;
    std::optional<std::string> error = Parse(options, GetParam().arguments);
    // This has to be an ASSERT: the next line dereferences the optional, which is undefined when
    // it is empty.
    ASSERT_TRUE(error.has_value());
    // With a start position of 0, rfind can match only at the very beginning, so the result is 0
    // for a message that starts with the text and npos for one that merely contains it.
    EXPECT_EQ(error->rfind(GetParam().error, 0), 0u) << *error;
}

INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        // A frame step that never moves time on (or NaN, which compares false with every bound)
        // would make a headless run last for ever.
        BadLine{{"--dt", "nan"}, "--dt"}, BadLine{{"--dt", "-nan"}, "--dt"}, BadLine{{"--dt", "NAN"}, "--dt"},
        BadLine{{"--dt", "inf"}, "--dt"}, BadLine{{"--dt", "0"}, "--dt"}, BadLine{{"--dt", "-0.5"}, "--dt"},
        BadLine{{"--dt", "1e-6"}, "--dt"}, BadLine{{"--dt", "0.0009"}, "--dt"}, BadLine{{"--dt", "1.5"}, "--dt"},
        BadLine{{"--dt", "0.1s"}, "--dt"}, BadLine{{"--dt", ""}, "--dt"}, BadLine{{"--dt"}, "--dt"},
        BadLine{{"--frames", "-1"}, "--frames"}, BadLine{{"--frames", "ten"}, "--frames"},
        BadLine{{"--frames", "99999999999"}, "--frames"}, BadLine{{"--frames", "1.5"}, "--frames"},
        BadLine{{"--seed", "-3"}, "--seed"}, BadLine{{"--seed", "0x10"}, "--seed"},
        BadLine{{"--levels", "-2"}, "--levels"}, BadLine{{"--width", "10"}, "--width"},
        BadLine{{"--height", "nan"}, "--height"},
        // An empty path would quietly mean the default one: the player's own store.
        BadLine{{"--store", ""}, "--store"}, BadLine{{"--store"}, "--store"}, BadLine{{"--log", ""}, "--log"},
        BadLine{{"--screenshot", ""}, "--screenshot"}, BadLine{{"--input", ""}, "--input"},
        BadLine{{"--content", ""}, "--content"}, BadLine{{"--headless", "--bogus"}, "unknown option --bogus"},
        BadLine{{"headless"}, "unknown option headless"}),
    [](const ::testing::TestParamInfo<BadLine>& info) {
        // GoogleTest wants unique names of letters, digits and underscores. "nan" and "-nan" both
        // reduce to dt_nan_, and only the index keeps them apart as dt_nan_0 and dt_nan_1. An
        // empty argument adds just its underscore, as in dt__10.
        std::string name;  // "dt_nan_0": the arguments in letters and digits
        for (const char* argument : info.param.arguments) {
            // The cast below matters because isalnum is undefined for a negative char.
            for (const char* c = argument; *c; ++c)
                if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
            name += '_';
        }
        return name + std::to_string(info.index);
    });

TEST(CommandLine, TakesTheFrameStepAtBothEndsOfItsRange)
{
    // The bounds themselves are accepted, while 0.0009 and 1.5 in the table above fall just
    // outside and are refused.
    for (const char* step : {"0.001", "1", "0.05"}) {
        CommandLine options;
        EXPECT_FALSE(Parse(options, {"--dt", step}).has_value()) << step;
        EXPECT_DOUBLE_EQ(options.dt, std::stod(step));
    }
}

TEST(CommandLine, ReadsARunOfTheAutoplayer)
{
    CommandLine options;
    ASSERT_FALSE(Parse(options, {"--headless", "--autoplay", "--levels", "3", "--seed", "7", "--store", "s.db",
                                 "--frames", "0", "--content", "c"})
                     .has_value());
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.levels, 3);
    // Comparing with a filled optional checks both that a seed was given and that it is 7.
    EXPECT_EQ(options.seed, std::optional<uint64_t>(7));
    EXPECT_EQ(options.storePath, "s.db");
    EXPECT_EQ(options.frames, 0);
    EXPECT_EQ(options.contentDir, "c");
    EXPECT_FALSE(options.demo);
}

}  // namespace
