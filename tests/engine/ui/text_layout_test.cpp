/*
 * Checks how text becomes positioned lines and glyphs, using one real font and no UI system. Build
 * lays a string out in a box, while Width measures the same font without a box; most expected
 * positions and box sizes are derived from Width and the font's own metrics, so the numbers follow
 * the font file instead of being fixed here. The last test covers loading fonts that are missing
 * or broken.
 */
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // Shared by the whole suite, so the file is read once; TearDownTestSuite releases it. The
    // layout below belongs to a single test, as gtest makes a new fixture for each.
    static std::shared_ptr<Font> font;
    static void SetUpTestSuite()
    {
        Log log;
        log.SetConsole(false);
        font = Font::Load(Resources::DefaultContentRoot() + "/" + UISystem::kDefaultFontFile, log);
        ASSERT_NE(font, nullptr);
    }
    static void TearDownTestSuite() { font.reset(); }

    TextLayout layout;
    // Refills the one layout member and returns a reference to it, so a second call replaces what
    // an earlier result showed. The font size stays at 48, which matches the default of Width.
    const TextLayout& Build(std::string_view text, float boxWidth, bool wrap = true,
                            TextAnchor alignment = TextAnchor::UpperLeft, float boxHeight = 400.0f)
    {
        TextSettings s;
        s.fontSize = 48.0f;
        s.wrap = wrap;
        s.alignment = alignment;
        s.box = {boxWidth, boxHeight};
        layout.Build(*font, text, s);
        return layout;
    }
    float Width(std::string_view text, float size = 48.0f) { return MeasureTextWidth(*font, text, size); }
};
std::shared_ptr<Font> TextLayoutTest::font;

TEST_F(TextLayoutTest, MeasuresWidthsThatScaleWithTheFontAndIgnoreTrailingSpaces)
{
    float hello = Width("Hello");
    EXPECT_GT(hello, 48.0f * 2.0f);  // five letters of a 48-unit font are wider than two ems
    EXPECT_LT(hello, 48.0f * 5.0f);
    EXPECT_NEAR(Width("Hello", 96.0f), 2.0f * hello, 1e-3f);
    EXPECT_GT(Width("Hello!"), hello);
    EXPECT_FLOAT_EQ(Width("Hello   "), hello);
    EXPECT_FLOAT_EQ(Width("ab\nHello\nc"), hello) << "the widest line counts";
    EXPECT_EQ(Width(""), 0.0f);
    // A space is as wide as the font says and no kerning crosses it.
    float space = font->Advance(font->GlyphFor(U' '), 48.0f);
    // The sum holds only if neither the "o" nor the "W" is kerned against the space.
    EXPECT_NEAR(Width("Hello World"), hello + space + Width("World"), 1e-3f);
    // The bold face is wider.
    Log log;
    log.SetConsole(false);
    auto bold = Font::Load(Resources::DefaultContentRoot() + "/" + UISystem::kDefaultBoldFontFile, log);
    ASSERT_NE(bold, nullptr);
    EXPECT_GT(MeasureTextWidth(*bold, "Hello", 48.0f), hello);
}

TEST_F(TextLayoutTest, WrapsAtSpacesWhenALineWouldNotFit)
{
    const float full = Width("Hello World");
    struct Case {
        const char* name;
        const char* text;
        float box;
        bool wrap;
        // Spaces make no glyphs: "Hello World" on one line counts 10, not 11, and "one two" counts
        // 6.
        std::vector<int> glyphsPerLine;
    };
    // Boxes are built from measured widths to sit right at the limit: at exactly the full width
    // the text stays on one line, and one unit less moves "World" to the next.
    const std::vector<Case> cases = {
        {"fits exactly", "Hello World", full, true, {10}},
        {"a little too narrow", "Hello World", full - 1.0f, true, {5, 5}},
        {"wrapping off", "Hello World", 50.0f, false, {10}},
        {"spaces at the break are dropped", "Hello     World", std::max(Width("Hello"), Width("World")) + 10.0f, true,
         {5, 5}},
        {"explicit breaks and an empty line", "a\n\nb", 1000.0f, true, {1, 0, 1}},
        {"a trailing break starts an empty line", "ab\n", 1000.0f, true, {2, 0}},
        {"three words, two per line", "one two six", Width("one two") + 1.0f, true, {6, 3}},
        {"carriage returns are ignored", "a\r\nb", 1000.0f, true, {1, 1}},
        {"empty text is one empty line", "", 1000.0f, true, {0}},
    };
    for (const Case& c : cases) {
        Build(c.text, c.box, c.wrap);
        std::vector<int> counts;
        for (const TextLine& line : layout.Lines()) counts.push_back(line.glyphCount);
        EXPECT_EQ(counts, c.glyphsPerLine) << c.name;
        for (const TextLine& line : layout.Lines()) {
            // Unwrapped lines may run past the box, and so may a line of one letter, which has
            // nowhere left to break. The small tolerance absorbs float rounding.
            if (c.wrap && counts.size() > 1 && line.glyphCount > 1) {
                EXPECT_LE(line.width, c.box + 0.01f) << c.name;
            }
        }
    }
    // Lines step down by the font's line height.
    Build("Hello World", full - 1.0f);
    ASSERT_EQ(layout.Lines().size(), 2u);
    // The y axis points up, so the first baseline is the larger one.
    EXPECT_NEAR(layout.Lines()[0].baseline - layout.Lines()[1].baseline, font->LineHeight(48.0f), 1e-3f);
    // Two lines take one ascent-to-descent height plus one line step, not two line steps.
    EXPECT_NEAR(layout.Size().y, font->Ascent(48.0f) - font->Descent(48.0f) + font->LineHeight(48.0f), 1e-3f);
}

TEST_F(TextLayoutTest, BreaksAWordWiderThanTheBoxBetweenLetters)
{
    const std::string word = "Supercalifragilistic";
    // Fits "Super" with one unit to spare. The word has no space, so each extra line must come
    // from a break between letters.
    float box = Width("Super") + 1.0f;
    Build(word, box);
    ASSERT_GT(layout.Lines().size(), 3u);
    int glyphs = 0;
    for (const TextLine& line : layout.Lines()) {
        // Breaking a word must not leave an empty line, not even before its first letter.
        EXPECT_GE(line.glyphCount, 1);
        EXPECT_LE(line.width, box + 0.01f);
        glyphs += line.glyphCount;
    }
    EXPECT_EQ(glyphs, static_cast<int>(word.size())) << "no letter lost";
    // A box narrower than one letter still shows every letter, one per line.
    Build("WW", 5.0f);
    EXPECT_EQ(layout.Lines().size(), 2u);
}

TEST_F(TextLayoutTest, AlignsLinesInsideTheBox)
{
    const float w = Width("Hi");
    // Descent is subtracted because it is negative below the baseline, which makes height the full
    // extent of one line.
    const float ascent = font->Ascent(48.0f), height = ascent - font->Descent(48.0f);
    struct Case {
        TextAnchor anchor;
        float left;
        float baseline;
    };
    const float box = 1000.0f, boxH = 400.0f;
    // Baselines are measured up from the bottom of the box. With an ascent of 45 and a height of
    // 56, say, the upper row would be 400 - 45 = 355, the middle row 200 + 28 - 45 = 183 and the
    // lower row 56 - 45 = 11, which leaves just the descent under the baseline.
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, 0.0f, boxH - ascent},
        {TextAnchor::UpperCenter, (box - w) / 2, boxH - ascent},
        {TextAnchor::UpperRight, box - w, boxH - ascent},
        {TextAnchor::MiddleLeft, 0.0f, boxH / 2 + height / 2 - ascent},
        {TextAnchor::MiddleCenter, (box - w) / 2, boxH / 2 + height / 2 - ascent},
        {TextAnchor::MiddleRight, box - w, boxH / 2 + height / 2 - ascent},
        {TextAnchor::LowerLeft, 0.0f, height - ascent},
        {TextAnchor::LowerCenter, (box - w) / 2, height - ascent},
        {TextAnchor::LowerRight, box - w, height - ascent},
    };
    for (const Case& c : cases) {
        Build("Hi", box, true, c.anchor, boxH);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_NEAR(layout.Lines()[0].left, c.left, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(layout.Lines()[0].baseline, c.baseline, 1e-3f) << static_cast<int>(c.anchor);
        ASSERT_EQ(layout.Glyphs().size(), 2u);
        EXPECT_NEAR(layout.Glyphs()[0].pen.x, c.left, 1e-3f);
    }
    // Each line of a centred paragraph is centred on its own.
    Build("Hi\nHello", box, true, TextAnchor::UpperCenter, boxH);
    EXPECT_NEAR(layout.Lines()[1].left, (box - Width("Hello")) / 2, 1e-3f);
}

TEST_F(TextLayoutTest, AnyBytesLayOutAndMissingGlyphsBecomeBoxes)
{
    // DejaVu Sans has Latin, Greek and Cyrillic, but no CJK ideographs or Hangul.
    Build("Ωж\xE4\xB8\x96\xEA\xB0\x80!", 1000.0f);
    // One glyph per character, not per byte: the 11 bytes hold two characters of two bytes, two of
    // three and the "!". The three-byte ones are those the font lacks, at indices 2 and 3.
    EXPECT_EQ(layout.Glyphs().size(), 5u);
    EXPECT_EQ(layout.MissingGlyphs(), 2);
    EXPECT_EQ(layout.Glyphs()[2].glyph, kBoxGlyph);
    EXPECT_GT(layout.Glyphs()[3].pen.x, layout.Glyphs()[2].pen.x) << "a box takes room";
    // Malformed UTF-8 shows as replacement characters, which the font has.
    Build("\xFF\xC3(\x80", 1000.0f);
    // 0xFF, the 0xC3 with no continuation and the stray 0x80 are each replaced on their own, and
    // the "(" after 0xC3 survives: four glyphs.
    EXPECT_EQ(layout.Glyphs().size(), 4u);
    EXPECT_EQ(layout.MissingGlyphs(), 0);
    // Control characters have no glyph: a box, not a crash.
    Build(std::string("a\x01" "b\0c", 5), 1000.0f);
    // The explicit length of 5 keeps the zero byte and the "c" after it, which a plain C string
    // would cut off. The boxes stand for 0x01 and 0x00.
    EXPECT_EQ(layout.Glyphs().size(), 5u);
    EXPECT_EQ(layout.MissingGlyphs(), 2);
}

TEST(FontLoading, MissingOrBrokenFilesGiveNoFontAndAWarning)
{
    Log log;
    // Silences the console only; the capture still receives the warnings.
    log.SetConsole(false);
    LogCapture capture(log);
    EXPECT_EQ(Font::Load("/nonexistent/NoSuchFont.ttf", log), nullptr);
    EXPECT_TRUE(capture.Contains("cannot open the font file /nonexistent/NoSuchFont.ttf"));
    std::vector<unsigned char> junk(4096, 0x5A);
    EXPECT_EQ(Font::FromBytes(junk, "junk.ttf", log), nullptr);
    // Three bytes are shorter than a font header, so the loader has to give up before reading its
    // fields.
    EXPECT_EQ(Font::FromBytes({1, 2, 3}, "tiny.ttf", log), nullptr);
    // One warning for each of the three failed loads, whether from a file or from memory.
    EXPECT_EQ(capture.Warnings(), 3);
}

}  // namespace
