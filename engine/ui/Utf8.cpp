/*
 * Turns UTF-8 bytes into code points: the lead byte sets the length and the smallest value
 * allowed, then each continuation byte adds six bits.
 */
#include "engine/ui/Utf8.h"

namespace utf8 {

char32_t Next(std::string_view text, size_t& pos)
{
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length;
    char32_t cp;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // Must come before the loop, which reads the continuation bytes without a bounds check.
    if (pos + static_cast<size_t>(length) > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        unsigned char c = byte(pos + static_cast<size_t>(i));
        if ((c & 0xC0) != 0x80) {
            // Skipping only the lead keeps what follows: E2 41 gives U+FFFD, then 'A'.
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, so it is refused.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += static_cast<size_t>(length);
    return cp;
}

size_t Count(std::string_view text)
{
    size_t n = 0;
    // Each refused byte counts as one, so E2 41 counts 2.
    for (size_t pos = 0; pos < text.size(); ++n) Next(text, pos);
    return n;
}

}  // namespace utf8
