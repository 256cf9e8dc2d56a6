// The screen set laid out on phones of several shapes, in every state: labels fit their boxes
// (with large amounts of money in them), buttons take touches over at least 48 dp, stay on the
// screen and out of the ad banner strip at the bottom, and never take each other's touches.

#include "ScreensFixture.h"

#include <functional>

namespace {

struct Element {
    std::string path;
    UIRect rect;        // canvas units
    UIRect screenRect;  // pixels
    UIRect touchArea;   // canvas units
};

UIRect TouchArea(const UIRect& r, Vector2 minimum)
{
    float w = std::max(r.width, minimum.x), h = std::max(r.height, minimum.y);
    return {r.x + (r.width - w) / 2.0f, r.y + (r.height - h) / 2.0f, w, h};
}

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
        {"shop", [](ScreensWorld& s) {
             s.uiEvents->ButtonRestartGame();
             s.uiEvents->ButtonShop();
         }},
    };
    for (Vector2 size : screens) {
        ScreensWorld s;
        s.ui->SetScreenSize(size);
        // The shipped player, so the shop has its skins on its tiles.
        auto player = s.scenes->GetResources().LoadPrefab("Characters/Player");
        ASSERT_NE(player, nullptr);
        s.controllers.player = &Instantiate(s.world, *player);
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
                if (auto* button = object->GetComponent<Button>())
                    buttons.push_back({PathOf(*object), rt->Rect(), rt->ScreenRect(), TouchArea(rt->Rect(), button->MinTouchSize())});
            }
            EXPECT_FALSE(buttons.empty());
            if (std::string(state.name) == "shop") {
                EXPECT_GE(buttons.size(), 10u) << "the close button and nine tiles";
            }
            for (size_t i = 0; i < buttons.size(); ++i) {
                const Element& b = buttons[i];
                EXPECT_GE(b.screenRect.x, 0.0f) << b.path;
                EXPECT_LE(b.screenRect.x + b.screenRect.width, size.x) << b.path;
                EXPECT_LE(b.screenRect.y + b.screenRect.height, size.y) << b.path;
                EXPECT_GE(b.screenRect.y, size.y * 0.08f) << b.path << " keeps out of the banner strip";
                // What takes the touches: the button, grown to its smallest touch size about its
                // centre. At least 48 dp, and never over another button's.
                EXPECT_GE(std::min(b.touchArea.width, b.touchArea.height), Button::kMinTouchDp * Button::kCanvasUnitsPerDp)
                    << b.path;
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    const UIRect &p = b.touchArea, &q = buttons[j].touchArea;
                    bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y ||
                                 q.y + q.height <= p.y;
                    EXPECT_TRUE(apart) << b.path << " overlaps " << buttons[j].path;
                }
            }
        }
    }
}

}  // namespace
