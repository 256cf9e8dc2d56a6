#pragma once
// A small world with a UISystem and a fixed screen, and helpers that build UI objects in code.

#include "engine/core/Core.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <string>

class UIFixture : public ::testing::Test {
protected:
    ManualClock clock;
    World world{clock};
    UISystem& ui = world.AddSystem<UISystem>(world);

    UIFixture() { ui.SetScreenSize({540.0f, 960.0f}); }

    GameObject& MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0)
    {
        GameObject& o = world.CreateObject(name);
        o.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
        return o;
    }

    // An element with a RectTransform; anchors, pivot, position and size in canvas units.
    GameObject& Element(const std::string& name, GameObject& parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pivot, Vector2 position, Vector2 size)
    {
        GameObject& o = world.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchors(anchorMin, anchorMax);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return o;
    }
    // A fixed-size element centred on a point of the parent given in canvas units from its
    // lower-left corner (the parent must be the canvas or fill it).
    GameObject& Box(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size)
    {
        return Element(name, parent, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
    }
    Button& MakeButton(const std::string& name, GameObject& parent, Vector2 centre, Vector2 size)
    {
        GameObject& o = Box(name, parent, centre, size);
        o.AddComponent<UIImage>();
        return o.AddComponent<Button>();
    }

    static UIRect RectOf(GameObject& o) { return o.GetComponent<RectTransform>()->Rect(); }
    static UIRect ScreenRectOf(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenRect(); }
};

inline void ExpectRect(const UIRect& actual, const UIRect& expected, const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}
