/*
 * Checks how Slider and Scrollbar turn values into anchors of their fill and handle, and presses
 * and drags back into values. A helper builds a slider with the usual child areas and records its
 * notifications in changes. Values written straight to the fields show in the anchors only after a
 * step, so the tests run one before they read positions or press on a handle.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"

namespace vantage::test {
namespace {

class SliderTest : public UiFixture {
protected:
    // A 400 x 40 horizontal slider centred at (960, 540), with a fill area and a
    // handle area inset by 10 at each end, as the editor's default slider.
    Slider* makeSlider(SliderDirection direction = SliderDirection::LeftToRight) {
        GameObject* root = element("Slider", {960, 540}, {400, 40});
        auto* slider = root->addComponent<Slider>();
        slider->direction = direction;
        if (direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom)
            root->getComponent<RectTransform>()->sizeDelta = {40, 400};
        const bool vertical = slider->direction == SliderDirection::BottomToTop ||
                              slider->direction == SliderDirection::TopToBottom;
        // Stretches a child over its parent, less 20 along the slider's axis: 400 - 20 leaves a
        // track of 380, with 10 free at each end.
        const auto stretch = [&](const char* name, GameObject* parent) {
            GameObject* g = GameObject::create(name, &parent->transform());
            auto* r = g->addComponent<RectTransform>();
            r->anchorMin = Vec2(0);
            r->anchorMax = Vec2(1);
            r->sizeDelta = vertical ? Vec2(0, -20) : Vec2(-20, 0);
            return g;
        };
        GameObject* fill = GameObject::create("Fill", &stretch("Fill Area", root)->transform());
        fill->addComponent<Image>();
        GameObject* handle =
            GameObject::create("Handle", &stretch("Handle Slide Area", root)->transform());
        handle->addComponent<Image>();
        // Adding the Image has already given the object its RectTransform.
        handle->getComponent<RectTransform>()->sizeDelta = {20, 20};
        slider->fillRect = fill->getComponent<RectTransform>();
        slider->handleRect = handle->getComponent<RectTransform>();
        // Sliders made in the same test all report into this one list.
        slider->onValueChanged.addListener([this](float v) { changes.push_back(v); });
        step();
        return slider;
    }
    std::vector<float> changes;
};

TEST_F(SliderTest, ValueClampsRoundsAndNormalises) {
    Slider* s = makeSlider();
    struct Case {
        float min, max;
        bool whole;
        float set, value, normalized;
    };
    // A range may run backwards: 2.5 in 10..0 is (2.5 - 10) / (0 - 10) = 0.75 of the way. An empty
    // range such as 5..5 has normalised value 0, with no division by its zero length. Whole
    // numbers round 6.5 up to 7.
    for (const Case c : {Case{0, 1, false, 0.25f, 0.25f, 0.25f}, Case{0, 1, false, 7, 1, 1},
                         Case{0, 10, true, 6.2f, 6, 0.6f}, Case{0, 10, true, 6.5f, 7, 0.7f},
                         Case{-1, 1, false, -3, -1, 0}, Case{10, 0, false, 2.5f, 2.5f, 0.75f},
                         Case{5, 5, false, 9, 5, 0}}) {
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->setValue(c.set);
        EXPECT_FLOAT_EQ(s->value, c.value) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_FLOAT_EQ(s->normalizedValue(), c.normalized);
    }
    // The last case left the range at 5..5, where no value could change.
    s->minValue = 0;
    s->maxValue = 1;
    s->wholeNumbers = false;
    changes.clear();
    s->setValue(0.5f);
    s->setValue(0.5f);
    s->setValueWithoutNotify(0.1f);
    s->setNormalizedValue(0.9f);
    // The repeated 0.5 and the silent 0.1 leave no entry.
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 0.9f})) << "told once per real change";
}

TEST_F(SliderTest, DirectionPlacesFillAndHandle) {
    struct Case {
        SliderDirection direction;
        Vec2 fillMin, fillMax, handle;
    };
    // The fill starts at the end the direction names first, and the handle sits at the value.
    // Reversed directions mirror it: 0.3 from the right or the top is an anchor of 1 - 0.3 = 0.7.
    for (const Case c : {Case{SliderDirection::LeftToRight, {0, 0}, {0.3f, 1}, {0.3f, 0}},
                         Case{SliderDirection::RightToLeft, {0.7f, 0}, {1, 1}, {0.7f, 0}},
                         Case{SliderDirection::BottomToTop, {0, 0}, {1, 0.3f}, {0, 0.3f}},
                         Case{SliderDirection::TopToBottom, {0, 0.7f}, {1, 1}, {0, 0.7f}}}) {
        Slider* s = makeSlider(c.direction);
        s->value = 0.3f;  // written directly, as a component of the game would
        step();
        SCOPED_TRACE(int(c.direction));
        EXPECT_NEAR(s->fillRect->anchorMin.x, c.fillMin.x, 1e-6);
        EXPECT_NEAR(s->fillRect->anchorMin.y, c.fillMin.y, 1e-6);
        EXPECT_NEAR(s->fillRect->anchorMax.x, c.fillMax.x, 1e-6);
        EXPECT_NEAR(s->fillRect->anchorMax.y, c.fillMax.y, 1e-6);
        EXPECT_NEAR(s->handleRect->anchorMin.x, c.handle.x, 1e-6);
        EXPECT_NEAR(s->handleRect->anchorMin.y, c.handle.y, 1e-6);
        // Removes this slider before the next direction builds its own in the same place.
        engine.world().destroy(&s->gameObject());
        step();
    }
}

TEST_F(SliderTest, PressJumpsAndHandleDragFollowsTheFinger) {
    Slider* s = makeSlider();
    // The track runs from x 770 to 1150 (inset by 10 each end).
    press({770 + 380 * 0.25f, 540});
    EXPECT_NEAR(s->value, 0.25f, 1e-4);
    // Only movement along the axis counts; the change of y from 540 to 560 has no effect.
    moveTo({770 + 380 * 0.75f, 560});
    EXPECT_NEAR(s->value, 0.75f, 1e-4);
    // The drag goes on outside the slider, and past the track's end at 1150 the value stays at 1.
    moveTo({2000, 560});
    EXPECT_FLOAT_EQ(s->value, 1);
    release({2000, 560});
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 1);

    // Taking the handle off-centre does not make it jump.
    s->setValue(0.5f);
    step();
    const float handleX = s->handleRect->screenCenter().x;
    // A press on the handle keeps its distance from the handle's centre, here 6, through the drag.
    // The further 38 is a tenth of the 380 track, so the value goes from 0.5 to 0.6.
    press({handleX + 6, 540});
    EXPECT_FLOAT_EQ(s->value, 0.5f);
    moveTo({handleX + 6 + 38, 540});
    EXPECT_NEAR(s->value, 0.6f, 1e-4);
    release({handleX + 44, 540});

    s->interactable = false;
    // On an interactable slider this point, 10 into the track, would give about 0.03.
    tap({780, 540});
    EXPECT_NEAR(s->value, 0.6f, 1e-4);
}

TEST_F(SliderTest, VerticalWholeNumberSliderSnapsWhileDragged) {
    Slider* s = makeSlider(SliderDirection::BottomToTop);
    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    // Track from y 350 to 730.
    press({960, 350 + 380 * 0.62f});
    EXPECT_FLOAT_EQ(s->value, 6);
    moveTo({960, 350 + 380 * 0.83f});
    EXPECT_FLOAT_EQ(s->value, 8);
}

TEST_F(SliderTest, ScrollbarHandleCoversItsSizeAndDrags) {
    GameObject* bar = element("Scrollbar", {960, 100}, {1000, 40});
    auto* sb = bar->addComponent<Scrollbar>();
    GameObject* area = GameObject::create("Sliding Area", &bar->transform());
    auto* ar = area->addComponent<RectTransform>();
    ar->anchorMin = Vec2(0);
    ar->anchorMax = Vec2(1);
    ar->sizeDelta = Vec2(0);
    GameObject* handle = GameObject::create("Handle", &area->transform());
    handle->addComponent<Image>();
    auto* hr = handle->getComponent<RectTransform>();
    hr->sizeDelta = Vec2(0);
    sb->handleRect = hr;
    sb->size = 0.2f;
    sb->value = 1.0f / 15;  // one mission of fifteen unlocked
    step();
    // The handle takes up 0.2 of the bar, so the value moves it over the remaining 0.8: its near
    // edge is at value * 0.8 and its far edge 0.2 further on.
    EXPECT_NEAR(hr->anchorMin.x, 0.8f / 15, 1e-6);
    EXPECT_NEAR(hr->anchorMax.x, 0.8f / 15 + 0.2f, 1e-6);
    sb->setValue(3);
    EXPECT_FLOAT_EQ(sb->value, 1);
    step();
    // The bar starts at 960 - 500 = 460, and at value 1 the handle starts 0.8 * 1000 further
    // right. It is 200 wide, which puts its centre at 1360 for the press below.
    EXPECT_NEAR(hr->screenRect().x, 460 + 800, 0.01);

    // Take the handle at its centre and drag it left by half the free travel.
    press({1360, 100});
    // The free travel is 800 pixels, so 400 to the left takes the value from 1 to 0.5.
    moveTo({1360 - 400, 100});
    EXPECT_NEAR(sb->value, 0.5f, 1e-4);
    release({960, 100});
    // Three steps allow 0, 0.5 and 1, and 0.3 is nearest to 0.5.
    sb->numberOfSteps = 3;
    sb->setValue(0.3f);
    EXPECT_FLOAT_EQ(sb->value, 0.5f);
}

}  // namespace
}  // namespace vantage::test
