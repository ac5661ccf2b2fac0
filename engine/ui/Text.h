#pragma once
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace vantage {

// A run of text in the element's rectangle. With `resizeTextForBestFit` the
// size shrinks from `resizeTextMaxSize` down to `resizeTextMinSize` until the
// text fits. Sizes are canvas units.
//
// Every text is drawn larger by the interface text scale (1 to 1.5), as far
// as its rectangle holds it wrapped at its width; a text that would not fit
// stops at the largest size that does, and never below its own size, so a
// layout keeps its boxes and no text spills out of one that held it.
class Text : public Graphic {
    VANTAGE_COMPONENT(Text)
public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void setText(std::string value) { text = std::move(value); }
    bool bold() const {
        return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    }
    // The size the text is drawn at, in canvas units.
    int effectiveFontSize() const;

    static void setScale(float scale);  // clamped to 1-1.5
    static float scale();

    // Width and height of `text` wrapped at `width` as it is drawn: words move
    // to the next line whole, a word wider than the line stays on its own.
    static Vec2 measureWrapped(const std::string& text, int size, bool bold, float width);

    // Width and height of a text at a size; the renderer installs the real
    // font's metrics, the default estimates DejaVu Sans.
    using Measure = std::function<Vec2(const std::string& text, int size, bool bold)>;
    static void setMeasure(Measure measure);
    static Vec2 measure(const std::string& text, int size, bool bold);

    void draw(UiDrawList& list) const override;

private:
    int unscaledFontSize() const;
    bool fits(int size, Vec2 box) const;

    // The last scaled size worked out, and what it was worked out for.
    struct Scaled {
        std::string text;
        Vec2 box{-1.0f};
        int base = -1;
        float scale = 0;
        int size = 0;
    };
    mutable Scaled scaled_;
};

}  // namespace vantage
