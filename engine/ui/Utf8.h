#pragma once
// UTF-8 decoding for text drawing. Malformed input (stray continuation bytes, truncated or
// overlong sequences, surrogates, values past U+10FFFF) decodes to U+FFFD one byte at a time, so
// any byte string can be drawn and the decoder always makes progress.

#include <cstddef>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point starting at `pos` and advances `pos` past it. `pos` must be < text.size().
char32_t Next(std::string_view text, size_t& pos);

// The number of code points `text` decodes to.
size_t Count(std::string_view text);

}  // namespace utf8
