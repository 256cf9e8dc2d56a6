// How the UI's pieces are cut into draw calls: calls stay few however many elements share a kind,
// overlapping pieces are still drawn in the order of their elements, and a rounded shape drawn
// as a plain middle and a shaded rim covers each of its pixels exactly once.

#include "HeadlessScreenFixture.h"
#include "UIFixture.h"

#include "engine/render/Texture.h"

#include <vector>

namespace {

std::shared_ptr<const Sprite> WhiteSprite()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    return Sprite::FromTexture(Texture::FromPixels(1, 1, white, Texture::Filter::Nearest));
}

// A shop-like grid: each card a rounded picture with a plain icon and a label on it.
class CardGrid : public UIFixture {
protected:
    std::shared_ptr<const Sprite> tile = WhiteSprite();

    void AddCard(GameObject& canvas, Vector2 centre)
    {
        GameObject& card = Box("Card", canvas, centre, {150, 200});
        auto& back = card.AddComponent<UIImage>();
        back.SetSprite(tile);
        back.SetShape(ImageShape::RoundedRect);
        back.SetCornerRadius(20);
        Box("Icon", card, {75, 120}, {60, 60}).AddComponent<UIImage>().SetColor({1, 0, 0, 1});
        Box("Label", card, {75, 40}, {140, 40}).AddComponent<Text>().SetText("300");
    }

    size_t CallsFor(int cards)
    {
        GameObject& canvas = MakeCanvas();
        canvas.GetComponent<Canvas>()->SetReferenceResolution({540, 960});
        for (int i = 0; i < cards; ++i) AddCard(canvas, {90.0f + 180.0f * float(i % 3), 120.0f + 220.0f * float(i / 3)});
        ui.Layout();
        UIBatch batch;
        batch.Build(ui.LastLayout().Elements(), ui);
        canvas.SetActive(false);
        return batch.DrawCalls().size();
    }
};

TEST_F(CardGrid, CallsDoNotGrowWithCardsThatDoNotOverlap)
{
    size_t one = CallsFor(1);
    EXPECT_GE(one, 3u) << "a picture, a plain rectangle and glyphs need shaders of their own";
    EXPECT_EQ(CallsFor(4), one);
    EXPECT_EQ(CallsFor(12), one);
}

// Stacks of pieces over one spot; whatever the kinds, the last one is on top.
struct Layer {
    enum Kind { Plain, Rounded, Picture, Grey } kind;
    Rgb color;
};
struct Stack {
    const char* what;
    std::vector<Layer> layers;
};

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};

const Stack kStacks[] = {
    {"plain, rounded, plain", {{Layer::Plain, kRed}, {Layer::Rounded, kGreen}, {Layer::Plain, kBlue}}},
    {"a picture, plain, the same picture again",
     {{Layer::Picture, kYellow}, {Layer::Plain, kRed}, {Layer::Picture, kBlue}}},
    {"rounded over a picture", {{Layer::Picture, kYellow}, {Layer::Rounded, kGreen}}},
    {"grey between coloured ones of its kind", {{Layer::Plain, kRed}, {Layer::Grey, kBlue}, {Layer::Plain, kGreen}}},
};

TEST(UIBatchOrder, TheLastOfOverlappingPiecesIsOnTop)
{
    HeadlessScreenFixture screen(540, 960);
    ASSERT_TRUE(screen.CanDraw()) << "no off-screen GL context";
    auto sprite = WhiteSprite();
    GameObject& canvas = screen.PixelCanvas();
    // Each stack in a column of its own, with a lone plain and a lone picture beside it that the
    // grouping would like to join.
    float x = 70;
    for (const Stack& s : kStacks) {
        for (const Layer& l : s.layers) {
            UIImage& image = screen.ImageAt(canvas, {x, 480}, {100, 100}, s.what);
            image.SetColor({l.color.r / 255.0f, l.color.g / 255.0f, l.color.b / 255.0f, 1});
            if (l.kind == Layer::Rounded) image.SetShape(ImageShape::RoundedRect);
            if (l.kind == Layer::Picture) image.SetSprite(sprite);
            if (l.kind == Layer::Grey) image.SetStateTint(Vector4(1), true);
        }
        for (bool picture : {false, true}) {
            UIImage& image = screen.ImageAt(canvas, {x, picture ? 700.0f : 250.0f}, {60, 60}, "Beside");
            if (picture) image.SetSprite(sprite);
        }
        x += 130;
    }
    Image shot = screen.Draw();
    x = 70;
    for (const Stack& s : kStacks) {
        Layer top = s.layers.back();
        Rgb expected = top.color;
        if (top.kind == Layer::Grey) {
            int g = int(0.299 * top.color.r + 0.587 * top.color.g + 0.114 * top.color.b + 0.5);
            expected = {g, g, g};
        }
        Rgba8 p = shot.At(int(x), 480);
        EXPECT_TRUE(Near(p, expected)) << s.what << ": " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        x += 130;
    }
}

// A translucent shape over a backdrop: a pixel drawn twice would come out darker, one left out
// would show the backdrop.
struct Rounded {
    const char* what;
    Vector2 centre, size;
    float radius;
    bool picture;
};
const Rounded kRounded[] = {
    {"a card", {200, 500}, {150, 210}, 20, false},
    {"off the pixel grid", {200.3f, 500.7f}, {150.4f, 209.6f}, 20, false},
    {"a pill", {200, 500}, {130, 50}, 25, false},
    {"square corners", {200, 500}, {90, 60}, 0, false},
    {"a picture", {200.3f, 500.7f}, {150, 210}, 12, true},
};

TEST(UIBatchShapes, ARoundedShapeCoversEachPixelOnce)
{
    for (const Rounded& c : kRounded) {
        SCOPED_TRACE(c.what);
        HeadlessScreenFixture screen(540, 960);
        ASSERT_TRUE(screen.CanDraw()) << "no off-screen GL context";
        GameObject& canvas = screen.PixelCanvas();
        screen.ImageAt(canvas, {270, 480}, {540, 960}).SetColor({0, 0, 0, 1});
        UIImage& shape = screen.ImageAt(canvas, c.centre, c.size);
        shape.SetColor({1, 1, 1, 0.5f});
        shape.SetShape(ImageShape::RoundedRect);
        shape.SetCornerRadius(c.radius);
        if (c.picture) shape.SetSprite(WhiteSprite());

        Image shot = screen.Draw();
        // Every pixel whose centre lies more than half a pixel inside the shape: half white over
        // black; more than half a pixel outside: black.
        const float inset = 0.55f;
        int wrong = 0, checked = 0;
        for (int y = 0; y < 960; ++y)
            for (int x = 0; x < 540; ++x) {
                Vector2 p(float(x) + 0.5f, 960.0f - float(y) - 0.5f);
                Vector2 q = glm::abs(p - c.centre) - (c.size * 0.5f - Vector2(c.radius));
                float d = glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - c.radius;
                Rgba8 px = shot.At(x, y);
                if (d <= -inset) {
                    ++checked;
                    if (!Near(px, {128, 128, 128}, 3)) ++wrong;
                } else if (d >= inset) {
                    ++checked;
                    if (!Near(px, {0, 0, 0}, 3)) ++wrong;
                }
            }
        EXPECT_GT(checked, 5000);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
