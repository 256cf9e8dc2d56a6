// The screen set laid out on phones of several shapes, in every state: labels fit their boxes
// (with large amounts of money in them), buttons are big enough to touch, stay on the screen and
// out of the ad banner strip at the bottom, and the buttons of one screen never overlap.

#include "ScreensFixture.h"

#include <functional>

namespace {

struct Element {
    std::string path;
    UIRect rect;        // canvas units
    UIRect screenRect;  // pixels
};

std::string PathOf(const GameObject& o)
{
    std::string path = o.Name();
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

TEST(ScreenLayout, LabelsFitAndButtonsAreLargeSeparateAndAboveTheBannerOnEveryPhoneShape)
{
    const std::vector<Vector2> screens = {{540, 960}, {1080, 1920}, {720, 1600}, {1080, 2400}};
    struct State {
        const char* name;
        std::function<void(ScreensWorld&)> enter;
    };
    const std::vector<State> states = {
        {"main menu", [](ScreensWorld&) {}},
        {"in game with the tutorial", [](ScreensWorld& s) { s.uiEvents->ButtonStartGame(); }},
        {"paused", [](ScreensWorld& s) { s.uiEvents->ButtonPauseGame(); }},
        {"won", [](ScreensWorld& s) { s.game->LevelComplete(); }},
        {"lost", [](ScreensWorld& s) { s.game->LevelFailed(); }},
    };
    for (Vector2 size : screens) {
        ScreensWorld s;
        s.ui->SetScreenSize(size);
        s.StartGame();
        s.game->GetBank(-999999);
        s.game->GetCurrentMoney(99999);
        for (const State& state : states) {
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + " " + state.name);
            state.enter(s);
            s.ui->Layout();
            std::vector<Element> buttons;
            for (const auto& object : s.world.Objects()) {
                if (!object->ActiveInHierarchy() || !object->GetComponentInParent<Canvas>()) continue;
                auto* rt = object->GetComponent<RectTransform>();
                if (!rt) continue;
                if (Text* text = object->GetComponent<Text>(); text && !text->GetText().empty()) {
                    Vector2 needed = s.ui->PreferredSize(*text);
                    EXPECT_LE(needed.x, rt->Rect().width + 1.0f) << PathOf(*object) << " \"" << text->GetText() << "\"";
                    EXPECT_LE(needed.y, rt->Rect().height * 1.25f + 1.0f) << PathOf(*object);
                }
                if (object->GetComponent<Button>()) buttons.push_back({PathOf(*object), rt->Rect(), rt->ScreenRect()});
            }
            EXPECT_FALSE(buttons.empty());
            for (size_t i = 0; i < buttons.size(); ++i) {
                const Element& b = buttons[i];
                EXPECT_GE(std::min(b.rect.width, b.rect.height), Button::kMinTouchDp * Button::kCanvasUnitsPerDp)
                    << b.path << " is at least 48 dp across";
                EXPECT_GE(b.screenRect.x, 0.0f) << b.path;
                EXPECT_LE(b.screenRect.x + b.screenRect.width, size.x) << b.path;
                EXPECT_LE(b.screenRect.y + b.screenRect.height, size.y) << b.path;
                EXPECT_GE(b.screenRect.y, size.y * 0.08f) << b.path << " keeps out of the banner strip";
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const UIRect &p = b.rect, &q = buttons[j].rect;
                    bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                                 q.y + q.height <= p.y;
                    EXPECT_TRUE(apart) << b.path << " overlaps " << buttons[j].path;
                }
            }
        }
    }
}

}  // namespace
