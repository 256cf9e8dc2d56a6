#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class GlyphAtlasTest : public ::testing::Test {
protected:
    Log log;
    std::shared_ptr<Font> font;
    void SetUp() override
    {
        log.SetConsole(false);
        font = Font::Load(Resources::DefaultContentRoot() + "/" + UISystem::kDefaultFontFile, log);
        ASSERT_NE(font, nullptr);
    }
    // Distance-field values inside the glyph's texel rectangle.
    static uint8_t MaxIn(const GlyphAtlas& atlas, const AtlasGlyph& g)
    {
        uint8_t best = 0;
        for (int y = g.y; y < g.y + g.height; ++y)
            for (int x = g.x; x < g.x + g.width; ++x)
                best = std::max(best, atlas.Pixels()[static_cast<size_t>(y * atlas.Width() + x)]);
        return best;
    }
};

TEST_F(GlyphAtlasTest, MakesEachGlyphOnceWithInkInsideItsPlace)
{
    GlyphAtlas atlas(256, 256);
    const AtlasGlyph* a = atlas.Find(*font, font->GlyphFor(U'A'), log);
    const AtlasGlyph* b = atlas.Find(*font, font->GlyphFor(U'B'), log);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(atlas.Find(*font, font->GlyphFor(U'A'), log), a);
    EXPECT_EQ(atlas.GlyphCount(), 2u);
    // Both are inked (inside the outline the field is above the edge value) and do not overlap.
    EXPECT_GT(MaxIn(atlas, *a), 160);
    EXPECT_GT(MaxIn(atlas, *b), 160);
    bool apart = a->x + a->width <= b->x || b->x + b->width <= a->x || a->y + a->height <= b->y ||
                 b->y + b->height <= a->y;
    EXPECT_TRUE(apart);
    // An 'A' stands on the baseline and is about 0.73 em tall; its image has the padding around it.
    const float pad = GlyphAtlas::kPadding / GlyphAtlas::kPixelsPerEm;
    EXPECT_NEAR(a->offsetEm.y + pad, 0.0f, 0.03f);
    EXPECT_NEAR(a->offsetEm.y + a->sizeEm.y - pad, 0.73f, 0.03f);
    // The space has no ink and no place; the missing-glyph box has both.
    EXPECT_EQ(atlas.Find(*font, font->GlyphFor(U' '), log), nullptr);
    const AtlasGlyph* box = atlas.Find(*font, kBoxGlyph, log);
    ASSERT_NE(box, nullptr);
    EXPECT_GT(MaxIn(atlas, *box), 128);
}

TEST_F(GlyphAtlasTest, StartsOverWhenFull)
{
    GlyphAtlas atlas(128, 128);  // room for a handful of 48-pixel glyphs
    uint32_t generation = atlas.Generation();
    LogCapture capture(log);
    for (char32_t c = U'A'; c <= U'Z'; ++c) ASSERT_NE(atlas.Find(*font, font->GlyphFor(c), log), nullptr);
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_LT(atlas.GlyphCount(), 26u);
    EXPECT_EQ(capture.Count("glyph atlas is full"), 1) << "said once, not per glyph";
    // Everything written since the last upload is marked for the next one.
    EXPECT_LE(atlas.DirtyFirstRow(), atlas.DirtyLastRow());
    atlas.MarkUploaded();
    EXPECT_GT(atlas.DirtyFirstRow(), atlas.DirtyLastRow());
}

}  // namespace
