/*
 * Checks the UTF-8 decoder on well-formed and malformed bytes, and that counting characters agrees
 * with decoding them.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Next moves pos forward itself, so the loop ends only if it consumes at least one byte even on
// bad input.
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    for (size_t pos = 0; pos < text.size();) out.push_back(utf8::Next(text, pos));
    return out;
}

TEST(Utf8, DecodesEveryLengthAndReplacesMalformedBytesOneAtATime)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string expected;
    };
    const char32_t R = utf8::kReplacement;
    // A bad sequence costs one replacement per byte: in "a\xE2\x82" the lead lacks its third byte
    // and is replaced alone, then 0x82 is a stray, giving two.
    const std::vector<Case> cases = {
        {"ascii", "Hi!", U"Hi!"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u00E9\u20AC\U0001F600"},
        {"stray continuation", "a\x80" "b", {U'a', R, U'b'}},
        {"truncated at the end", "a\xE2\x82", {U'a', R, R}},
        {"lead without continuation", "\xC3(", {R, U'('}},
        {"overlong slash", "\xC0\xAF", {R, R}},
        {"surrogate", "\xED\xA0\x80", {R, R, R}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
        {"invalid lead byte", "\xFF" "z", {R, U'z'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.bytes), c.expected) << c.name;
        EXPECT_EQ(utf8::Count(c.bytes), c.expected.size()) << c.name;
    }
}

}  // namespace
