#pragma once
#include <functional>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"

namespace vantage {

// A run of text in the element's rectangle. With `resizeTextForBestFit` the
// size shrinks from `resizeTextMaxSize` down to `resizeTextMinSize` until the
// text fits. Sizes are canvas units.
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

    // Width and height of a text at a size; the renderer installs the real
    // font's metrics, the default estimates DejaVu Sans.
    using Measure = std::function<Vec2(const std::string& text, int size, bool bold)>;
    static void setMeasure(Measure measure);
    static Vec2 measure(const std::string& text, int size, bool bold);

    void draw(UiDrawList& list) const override;
};

}  // namespace vantage
