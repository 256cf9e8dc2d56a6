/*
 * Runs text labels through a whole UI system: each test puts a Text on a fresh canvas, changes its
 * settings and checks the lines, the preferred size or the vertices of a batch. The tests that
 * need rectangles or elements call ui.Layout() first.
 */
#include "UIFixture.h"

#include "engine/ui/UIBatch.h"

#include <cmath>
#include <limits>

namespace {

class TextLabels : public UIFixture {
protected:
    GameObject& canvas = MakeCanvas();
    // Valid only while the regular face loads, since GetFont returns null for a file it cannot
    // open.
    const Font& Regular() { return *ui.GetFont(FontStyle::Normal); }
};

TEST_F(TextLabels, LayoutFollowsTheTextTheSettingsAndTheRectangle)
{
    GameObject& o = Box("Label", canvas, {540, 960}, {400, 300});
    Text& text = o.AddComponent<Text>();
    text.SetText("Drag to run and kick the runners down");
    ASSERT_NE(ui.GetFont(FontStyle::Normal), nullptr);
    // Lays out before reading the rectangle, so that a size delta set just before the call counts.
    auto lines = [&] {
        ui.Layout();
        return text.LayoutFor(Regular(), RectOf(o).Size()).Lines().size();
    };
    size_t narrow = lines();
    EXPECT_GT(narrow, 2u);
    o.GetComponent<RectTransform>()->SetSizeDelta({2000, 300});
    EXPECT_EQ(lines(), 1u) << "a wider rectangle lays out again";
    text.SetFontSize(144);
    EXPECT_GT(lines(), 1u) << "a bigger font wraps again";
    text.SetWrap(false);
    EXPECT_EQ(lines(), 1u);
    text.SetText("one\ntwo");
    EXPECT_EQ(lines(), 2u);
    // The same text again keeps the layout as it is.
    const TextLayout* before = &text.LayoutFor(Regular(), RectOf(o).Size());
    // The address of the glyph storage is kept rather than the glyphs, as a rebuilt layout would
    // hold equal ones.
    auto glyphs = before->Glyphs().data();
    text.SetText("one\ntwo");
    EXPECT_EQ(text.LayoutFor(Regular(), RectOf(o).Size()).Glyphs().data(), glyphs);
}

TEST_F(TextLabels, PreferredSizeMeasuresWithTheLabelsFont)
{
    GameObject& o = Box("Label", canvas, {540, 960}, {100, 100});
    Text& text = o.AddComponent<Text>();
    text.SetText("Complete!");
    text.SetFontSize(80);
    Vector2 size = ui.PreferredSize(text);
    EXPECT_NEAR(size.x, MeasureTextWidth(Regular(), "Complete!", 80), 1e-3f);
    // A single line is ascent minus descent high, with no line gap added.
    EXPECT_NEAR(size.y, Regular().Ascent(80) - Regular().Descent(80), 1e-3f);
    text.SetStyle(FontStyle::Bold);
    EXPECT_GT(ui.PreferredSize(text).x, size.x);
    // Wrapped at a width, it grows downwards instead.
    text.SetText("Drag to run and kick the runners down");
    Vector2 wrapped = ui.PreferredSize(text, 300);
    EXPECT_LE(wrapped.x, 300.0f);
    // size.y is one line at the same font size, so the text must be more than two such lines high.
    EXPECT_GT(wrapped.y, 2 * size.y);
}

TEST_F(TextLabels, AMissingFontLeavesOneWarningAndDrawsNoText)
{
    LogCapture log(world.GetLog());
    ui.SetFontFile(FontStyle::Normal, "/nonexistent/Sans.ttf");
    EXPECT_EQ(ui.GetFont(FontStyle::Normal), nullptr);
    // Asked again so that the count of one below proves the failed load is not reported a second
    // time.
    EXPECT_EQ(ui.GetFont(FontStyle::Normal), nullptr);
    EXPECT_EQ(log.Count("cannot open the font file /nonexistent/Sans.ttf"), 1);
    EXPECT_NE(ui.GetFont(FontStyle::Bold), nullptr) << "the bold face is its own file";
    ui.SetFontFile(FontStyle::Bold, "/nonexistent/Bold.ttf");
    EXPECT_EQ(ui.GetFont(FontStyle::Bold), nullptr) << "and falls back to a missing regular face";

    GameObject& o = Box("Label", canvas, {540, 960}, {400, 100});
    o.AddComponent<Text>().SetText("Hello");
    ui.Layout();
    UIBatch batch;
    batch.Build(ui.LastLayout().Elements(), ui);
    EXPECT_TRUE(batch.Vertices().empty());
}

TEST_F(TextLabels, UnusableSettingsFromAFileDrawNothingRatherThanGarbage)
{
    GameObject& o = Box("Label", canvas, {540, 960}, {400, 100});
    Text& text = o.AddComponent<Text>();
    text.SetText("Hello");
    ui.Layout();
    UIBatch batch;
    batch.Build(ui.LastLayout().Elements(), ui);
    EXPECT_EQ(batch.Vertices().size(), 5u * 4u) << "a quad per letter";
    // NaN compares false with everything, so a test for size <= 0 would not stop it, nor would it
    // stop infinity.
    for (float size : {-10.0f, 0.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
        text.SetFontSize(size);
        // The elements are those of the earlier layout, so the new size has to take effect in
        // Build, which must also drop the 20 vertices it made before.
        batch.Build(ui.LastLayout().Elements(), ui);
        EXPECT_TRUE(batch.Vertices().empty()) << size;
    }
}

}  // namespace
