#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace vantage::test {
namespace {

// Sizes from the built-in estimate of the font: a bold character is 0.63 of
// the size wide, a line 1.17 of it high; grown text leaves 8% of the width.
class TextScaleTest : public UiFixture {
protected:
    TextScaleTest() { Input::get().setScreenSize(1920, 1080); }
    ~TextScaleTest() override { Text::setScale(1); }

    Text* label(const std::string& value, Vec2 box, int size = 20) {
        GameObject* g = GameObject::create("Label", &canvasObject->transform());
        auto* r = g->addComponent<RectTransform>();
        r->sizeDelta = box;
        auto* t = g->addComponent<Text>();
        t->text = value;
        t->fontSize = size;
        t->fontStyle = FontStyle::Bold;
        return t;
    }
};

TEST_F(TextScaleTest, TextGrowsAsFarAsItsBoxHoldsItAndNeverShrinks) {
    struct Case {
        const char* name;
        std::string text;
        Vec2 box;
        float scale;
        int size;
    };
    const Case cases[] = {
        {"room to spare", "ABCD", {200, 100}, 1.5f, 30},
        {"part of the way", "ABCD", {60, 100}, 1.5f, 21},
        {"onto a second line", "AB CD", {60, 100}, 1.5f, 30},
        {"no room for two lines", "AB CD", {60, 60}, 1.5f, 25},
        {"too big already: as it was", "ABCDEFGH", {50, 30}, 1.5f, 20},
        {"no scale", "ABCD", {200, 100}, 1.0f, 20},
        {"a tenth more", "ABCD", {200, 100}, 1.1f, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Text::setScale(c.scale);
        Text* t = label(c.text, c.box);
        Canvas::updateAll();
        EXPECT_EQ(t->effectiveFontSize(), c.size);
    }
    // A change of text or of box is worked out again, not taken from before.
    Text::setScale(1.5f);
    Text* t = label("ABCD", {60, 100});
    Canvas::updateAll();
    EXPECT_EQ(t->effectiveFontSize(), 21);
    t->text = "AB";
    EXPECT_EQ(t->effectiveFontSize(), 30);
    t->rectTransform()->sizeDelta = {20, 100};
    Canvas::updateAll();
    EXPECT_EQ(t->effectiveFontSize(), 20);
}

TEST_F(TextScaleTest, ScaleStaysWithinItsRange) {
    Text::setScale(3);
    EXPECT_FLOAT_EQ(Text::scale(), 1.5f);
    Text::setScale(0.5f);
    EXPECT_FLOAT_EQ(Text::scale(), 1.0f);
}

}  // namespace
}  // namespace vantage::test
