/*
 * Checks where elements land on the screen, which of them a point hits and what is listed for
 * drawing. Layout tests change rects, transforms or the hierarchy, run step or Canvas::updateAll,
 * and only then read the resulting rectangles. Raycast tests ask for the names under a point,
 * topmost first, while the draw list runs the opposite way, back to front. Screen coordinates have
 * their origin at the bottom left, with y going up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace vantage::test {
namespace {

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsPivotAndScalerPlaceElementsInScreenPixels) {
    Input::get().setScreenSize(1280, 720);  // two thirds of the reference
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    };
    // Positions and sizes are in reference units and the expected rectangles in pixels, at 2/3 of
    // a unit. In the first case the offset of 30 becomes 20 and 300 x 150 becomes 200 x 100; the
    // pivot (1, 0) is the element's bottom-right corner, so x is 1280 - 20 - 200 = 1060. Where the
    // anchors are apart, sizeDelta is added to the span between them: 0 keeps the full 1280, and
    // -60 takes 40 pixels off it.
    const Case cases[] = {
        // Bottom-right corner, 20 in from both edges.
        {{1, 0}, {1, 0}, {1, 0}, {-30, 30}, {300, 150}, {1280 - 20 - 200, 20, 200, 100}},
        // Centred.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 300}, {440, 260, 400, 200}},
        // Stretched across the top with 60 units of height.
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {0, 680, 1280, 40}},
        // Full screen minus a 30 unit margin.
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-60, -60}, {20, 20, 1240, 680}},
    };
    for (const Case& c : cases) {
        GameObject* g = element("E", {}, {});
        auto* r = g->getComponent<RectTransform>();
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.position;
        r->sizeDelta = c.size;
        Canvas::updateAll();
        const Rect s = r->screenRect();
        EXPECT_NEAR(s.x, c.screen.x, 0.01f);
        EXPECT_NEAR(s.y, c.screen.y, 0.01f);
        EXPECT_NEAR(s.width, c.screen.width, 0.01f);
        EXPECT_NEAR(s.height, c.screen.height, 0.01f);
        // Takes the element away before the next case adds another of the same name.
        engine.world().destroy(g);
        step();
    }
}

TEST_F(LayoutTest, ChildrenFollowParentAndTransformScaleRotation) {
    GameObject* panel = element("Panel", {960, 540}, {400, 200});
    GameObject* child = element("Child", {100, 0}, {50, 50}, panel);
    panel->transform().setLocalScale({2, 2, 1});
    step();
    auto* r = child->getComponent<RectTransform>();
    // The parent's scale applies to the child's offset as well as its size: 100 becomes 200 and a
    // width of 50 becomes 100.
    EXPECT_EQ(r->screenCenter(), Vec2(960 + 200, 540));
    EXPECT_FLOAT_EQ(r->screenRect().width, 100);

    // A quarter turn of the parent swings the child above it.
    panel->transform().setLocalScale({1, 1, 1});
    // Positive z turns counterclockwise, taking the child's offset from (100, 0) to (0, 100),
    // hence y = 540 + 100. The turned panel spans y 340 to 740 and covers that point too, so the
    // hit test also shows the child lying above its parent.
    panel->transform().setLocalEulerAngles({0, 0, 90});
    step();
    EXPECT_NEAR(r->screenCenter().x, 960, 0.01f);
    EXPECT_NEAR(r->screenCenter().y, 640, 0.01f);
    EXPECT_EQ(hitNames({960, 640}).front(), "Child");
}

TEST_F(LayoutTest, LayoutKeepsUpWithTheInterfacesMakeUp) {
    GameObject* a = element("A", {500, 500}, {100, 100});
    GameObject* b = element("B", {500, 500}, {100, 100});
    GameObject* panel = element("Panel", {1500, 500}, {100, 100});
    // Bare has a rect over the same point but no graphic, so it is not hit until an Image is
    // added. Being the last sibling, it then comes out on top.
    GameObject* bare = GameObject::create("Bare", &canvasObject->transform());
    auto* bareRect = bare->addComponent<RectTransform>();
    bareRect->anchorMin = bareRect->anchorMax = Vec2(0);
    bareRect->anchoredPosition = {500, 500};
    step();
    using Names = std::vector<std::string>;
    ASSERT_EQ(hitNames({500, 500}), (Names{"B", "A"}));
    struct Case {
        const char* change;
        std::function<void()> apply;
        Names hits;  // at (500, 500), topmost first
    };
    // The cases build on one another: each starts from the hierarchy the previous one left, so
    // their order matters.
    const Case cases[] = {
        {"order of siblings", [&] { b->transform().setSiblingIndex(0); }, {"A", "B"}},
        {"a graphic added", [&] { bare->addComponent<Image>(); }, {"Bare", "A", "B"}},
        {"a graphic destroyed",
         [&] { engine.world().destroy(a->getComponent<Image>()); },
         {"Bare", "B"}},
        {"a new parent",
         [&] {
             b->transform().setParent(&panel->transform(), false);
             auto* r = b->getComponent<RectTransform>();
             // The anchors were set for a position measured from the canvas corner. Anchored to
             // the middle with no offset, B sits at the panel's centre, (1500, 500).
             r->anchorMin = r->anchorMax = Vec2(0.5f);
             r->anchoredPosition = {0, 0};
         },
         {"Bare"}},
        {"an object destroyed", [&] { engine.world().destroy(bare); }, {}},
    };
    for (const Case& c : cases) {
        c.apply();
        step();
        step();  // and once more after the destroyed are freed
        EXPECT_EQ(hitNames({500, 500}), c.hits) << c.change;
    }
    EXPECT_EQ(hitNames({1500, 500}), (Names{"B", "Panel"})) << "moved with its new parent";
}

TEST_F(LayoutTest, TweenedLocalPositionIsReadBackIntoAnchoredPosition) {
    GameObject* g = element("Popup", {960, 540}, {100, 100});
    step();
    const Vec3 rest = g->transform().localPosition();
    g->transform().setLocalPosition(rest + Vec3(0, 1000, 0));  // what a move-from tween does
    step();
    auto* r = g->getComponent<RectTransform>();
    // Layout takes over a local position changed from outside instead of overwriting it: 540 +
    // 1000 = 1540. Below, a change of anchoredPosition goes the other way and moves the transform
    // back to rest.
    EXPECT_EQ(r->anchoredPosition, Vec2(960, 1540));
    EXPECT_EQ(g->transform().localPosition(), rest + Vec3(0, 1000, 0));
    r->anchoredPosition = {960, 540};
    step();
    EXPECT_EQ(g->transform().localPosition(), rest);
}

using RaycastTest = UiFixture;

TEST_F(RaycastTest, ListsEveryTargetTopmostFirst) {
    GameObject* back = element("Back", {500, 500}, {400, 400});
    GameObject* child = element("Child", {0, 0}, {100, 100}, back);
    element("Later", {550, 500}, {100, 100});
    GameObject* ghost = element("Ghost", {500, 500}, {100, 100});
    ghost->getComponent<Image>()->raycastTarget = false;
    GameObject* off = element("Off", {500, 500}, {100, 100});
    off->setActive(false);
    element("Elsewhere", {1500, 500}, {100, 100});

    GameObject* overlayObject = GameObject::create("Overlay");
    // The sorting order puts this whole canvas above the fixture's, whatever the order of elements
    // inside each.
    overlayObject->addComponent<Canvas>()->sortingOrder = 5;
    overlayObject->addComponent<UiRaycaster>();
    GameObject* top = GameObject::create("Top", &overlayObject->transform());
    top->addComponent<Image>();  // a 100 x 100 square at the screen centre
    auto* tr = top->getComponent<RectTransform>();
    tr->anchorMin = tr->anchorMax = Vec2(0);
    tr->anchoredPosition = {510, 500};
    step();

    // Later spans x 500 to 600, Child 450 to 550, Back 300 to 700 and Top 460 to 560, so 520 is
    // inside all four. Ghost and Off cover it too but are left out, one for not being a target and
    // the other for being inactive.
    EXPECT_EQ(hitNames({520, 500}), (std::vector<std::string>{"Top", "Later", "Child", "Back"}));
    child->getComponent<Image>()->setEnabled(false);
    // Now above the overlay's 5, so both remaining elements of this canvas come before Top.
    canvas->sortingOrder = 10;
    step();
    EXPECT_EQ(hitNames({520, 500}), (std::vector<std::string>{"Later", "Back", "Top"}));
    // Without its raycaster a canvas yields no hits, and this takes effect without a step.
    overlayObject->getComponent<UiRaycaster>()->setEnabled(false);
    EXPECT_EQ(hitNames({520, 500}), (std::vector<std::string>{"Later", "Back"}));
    EXPECT_TRUE(hitNames({100, 100}).empty());
}

TEST_F(RaycastTest, PointerOverInterfaceIsKnownPerFinger) {
    element("Button", {200, 200}, {100, 100});
    press({200, 200}, 1);
    press({900, 900}, 2);
    auto& events = EventSystem::get();
    // Pointers are asked for as 0 and 1 here, not by the 1 and 2 given to press. A pointer that
    // does not exist, such as 7, counts as not over the interface.
    EXPECT_TRUE(events.isPointerOverUI(0));
    EXPECT_FALSE(events.isPointerOverUI(1));
    EXPECT_FALSE(events.isPointerOverUI(7));
    // Asks about a bare point, with no pointer there: Button spans 150 to 250 both ways.
    EXPECT_TRUE(EventSystem::isPointOverUI({180, 220}));
}

TEST(UiDrawListTest, ListsCanvasesAndElementsBackToFrontWithFillAndText) {
    Engine engine;
    GameObject* hud = GameObject::create("Hud");
    hud->addComponent<Canvas>()->sortingOrder = 1;
    GameObject* bar = GameObject::create("Health", &hud->transform());
    auto* img = bar->addComponent<Image>();
    img->imageType = ImageType::Filled;
    img->fillMethod = FillMethod::Horizontal;
    img->setFillAmount(-0.5f);
    img->color = Color(1, 0, 0, 1);
    GameObject* label = GameObject::create("Label", &hud->transform());
    auto* text = label->addComponent<Text>();
    text->text = "0 / 6";
    text->fontSize = 40;
    text->fontStyle = FontStyle::Bold;
    GameObject* hidden = GameObject::create("Hidden", &hud->transform());
    hidden->addComponent<Image>();
    hidden->setActive(false);
    GameObject* back = GameObject::create("Backdrop");
    back->addComponent<Canvas>();
    GameObject::create("Sky", &back->transform())->addComponent<RawImage>()->renderTexture =
        "MapCamera";

    // No step or Canvas::updateAll comes first, yet the items carry finished screen rectangles.
    // Backdrop was created last but is listed first, because Hud has the higher sorting order.
    // Hidden is inactive and gives no item.
    const auto lists = UiDrawList::collect();
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[0].items.size(), 1u);
    EXPECT_EQ(lists[0].items[0].kind, UiDrawList::Item::Kind::RawImage);
    EXPECT_EQ(lists[0].items[0].renderTexture, "MapCamera");
    ASSERT_EQ(lists[1].items.size(), 2u);
    const auto& fill = lists[1].items[0];
    EXPECT_EQ(fill.imageType, ImageType::Filled);
    EXPECT_EQ(fill.fillAmount, 0) << "the bar clamps the fill";
    EXPECT_EQ(fill.color, Color(1, 0, 0, 1));
    // The default 100 x 100 about the centre of a 1920 x 1080 screen: 960 - 50 and 540 - 50.
    EXPECT_EQ(fill.screenRect, (Rect{910, 490, 100, 100}));
    EXPECT_EQ(lists[1].items[1].text, "0 / 6");
    EXPECT_EQ(lists[1].items[1].fontSize, 40);
}

}  // namespace
}  // namespace vantage::test
