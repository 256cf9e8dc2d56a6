// The screen set laid out on every window shape from a tall 9:21 phone to a 4:3 tablet and on
// landscape windows, in every state (the settings panel over the menu and the pause screen too):
// labels fit their boxes (with large amounts of money in them), buttons take touches over at least 48 dp, stay on the screen and above the ad banner that this
// screen would get, never take each other's touches and never cover a label outside them; the end
// screen keeps the middle of the screen clear for the dancer.

#include "ScreensFixture.h"

#include "engine/sdk/HouseAdNetwork.h"
#include "game/ui/SettingsMenuView.h"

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

// "Ui/EndGame/Safe/Header" is on the screen "Ui/EndGame/".
std::string ScreenOf(const std::string& path)
{
    size_t first = path.find('/');
    size_t second = first == std::string::npos ? first : path.find('/', first + 1);
    return second == std::string::npos ? path : path.substr(0, second + 1);
}

bool Apart(const UIRect& p, const UIRect& q)
{
    return p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
}

bool Inside(const UIRect& inner, const UIRect& outer)
{
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

TEST(ScreenLayout, LabelsFitAndButtonsAreLargeSeparateAndAboveTheBannerOnEveryWindowShape)
{
    const std::vector<Vector2> screens = {
        {540, 960}, {1080, 1920}, {720, 1600}, {1080, 2400},  // phones, 9:16 to 9:20
        {1080, 2520}, {360, 840}, {360, 900},                  // 9:21 and a narrow tall window
        {1536, 2048}, {768, 1024},                             // 3:4 tablets
        {900, 600}, {1920, 1080}, {1024, 768},                 // landscape windows
    };
    struct State {
        const char* name;
        std::function<void(ScreensFixture&)> enter;
        // Only the buttons under this panel take touches (it covers the screen beneath).
        std::string onTop = "";
    };
    auto settings = [](ScreensFixture& s) { s.world.FindObjectOfType<SettingsMenuView>(true)->Show(); };
    auto closeSettings = [](ScreensFixture& s) { s.world.FindObjectOfType<SettingsMenuView>(true)->Hide(); };
    const std::vector<State> states = {
        {"main menu", [](ScreensFixture&) {}},
        {"settings over the main menu", settings, "Ui/Settings/"},
        {"in game with the tutorial", [&](ScreensFixture& s) {
             closeSettings(s);
             s.uiEvents->ButtonStartGame();
         }},
        {"paused", [](ScreensFixture& s) { s.uiEvents->ButtonPauseGame(); }},
        {"settings over the pause screen", settings, "Ui/Settings/"},
        {"resumed and paused again", [&](ScreensFixture& s) {
             closeSettings(s);
             s.uiEvents->ButtonResumeGame();
             s.uiEvents->ButtonPauseGame();
         }},
        {"won", [](ScreensFixture& s) { s.game->LevelComplete(); }},
        {"lost", [](ScreensFixture& s) { s.game->LevelFailed(); }},
        {"shop", [](ScreensFixture& s) {
             s.uiEvents->ButtonRestartGame();
             s.uiEvents->ButtonShop();
         }},
    };
    for (Vector2 size : screens) {
        ScreensFixture s;
        s.ui->SetScreenSize(size);
        // The shipped player, so the shop has its skins on its tiles.
        auto player = s.scenes->GetResources().LoadPrefab("Characters/Player");
        ASSERT_NE(player, nullptr);
        s.uiPlayer = &Instantiate(s.world, *player);
        s.StartGame();
        s.game->GetBank(-999999);
        s.game->GetCurrentMoney(99999);
        for (const State& state : states) {
            SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)) + " " + state.name);
            state.enter(s);
            s.ui->Layout();
            std::vector<Element> buttons;
            std::vector<Element> labels;
            for (const auto& object : s.world.Objects()) {
                if (!object->ActiveInHierarchy() || !object->GetComponentInParent<Canvas>()) continue;
                auto* rt = object->GetComponent<RectTransform>();
                if (!rt) continue;
                if (Text* text = object->GetComponent<Text>(); text && !text->GetText().empty()) {
                    Vector2 needed = s.ui->PreferredSize(*text);
                    EXPECT_LE(needed.x, rt->Rect().width + 1.0f) << PathOf(*object) << " \"" << text->GetText() << "\"";
                    EXPECT_LE(needed.y, rt->Rect().height * 1.25f + 1.0f) << PathOf(*object);
                    // What the text covers: its box cut to the size the text needs, placed by its
                    // alignment (a column of left, centre or right; centred vertically).
                    UIRect r = rt->ScreenRect();
                    const float scale = r.height / std::max(rt->Rect().height, 1.0f);
                    const float w = std::min(r.width, needed.x * scale), h = std::min(r.height, needed.y * scale);
                    const int column = static_cast<int>(text->Alignment()) % 3;
                    const float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) / 2.0f : r.x + r.width - w;
                    labels.push_back({PathOf(*object), rt->Rect(), {x, r.y + (r.height - h) / 2.0f, w, h}, {}});
                }
                if (auto* button = object->GetComponent<Button>(); button && PathOf(*object).starts_with(state.onTop))
                    buttons.push_back({PathOf(*object), rt->Rect(), rt->ScreenRect(), TouchArea(rt->Rect(), button->MinTouchSize())});
            }
            EXPECT_FALSE(buttons.empty());
            if (std::string(state.name) == "shop") {
                EXPECT_GE(buttons.size(), 10u) << "the close button and nine tiles";
            }
            const float banner = static_cast<float>(HouseAdNetwork::SmartBannerHeight(int(size.x), int(size.y)));
            if (!state.onTop.empty()) {
                EXPECT_EQ(buttons.size(), 4u) << "three switches and the close button";
            }
            for (size_t i = 0; i < buttons.size(); ++i) {
                const Element& b = buttons[i];
                EXPECT_GE(b.screenRect.x, 0.0f) << b.path;
                EXPECT_LE(b.screenRect.x + b.screenRect.width, size.x) << b.path;
                EXPECT_LE(b.screenRect.y + b.screenRect.height, size.y) << b.path;
                EXPECT_GE(b.screenRect.y, banner) << b.path << " keeps out of the banner strip";
                for (const Element& label : labels)
                    if (ScreenOf(label.path) == ScreenOf(b.path) && label.path.rfind(b.path + "/", 0) != 0 &&
                        !Inside(label.screenRect, b.screenRect)) {
                        EXPECT_TRUE(Apart(label.screenRect, b.screenRect)) << b.path << " covers " << label.path;
                    }
                // What takes the touches: the button, grown to its smallest touch size about its
                // centre. At least 48 dp, and never over another button's.
                EXPECT_GE(std::min(b.touchArea.width, b.touchArea.height), Button::kMinTouchDp * Button::kCanvasUnitsPerDp)
                    << b.path;
                for (size_t j = i + 1; j < buttons.size(); ++j) {
                    EXPECT_TRUE(Apart(b.touchArea, buttons[j].touchArea)) << b.path << " overlaps " << buttons[j].path;
                }
            }
            if (std::string(state.name) == "won" || std::string(state.name) == "lost") {
                // The dancing camera frames the character between 40 % and 62 % of the height.
                const UIRect dancer{0.0f, size.y * 0.40f, size.x, size.y * 0.22f};
                for (const auto* list : {&buttons, &labels})
                    for (const Element& e : *list)
                        if (ScreenOf(e.path) == "Ui/EndGame/") {
                            EXPECT_TRUE(Apart(e.screenRect, dancer)) << e.path << " covers the dancer";
                        }
            }
        }
    }
}

}  // namespace
