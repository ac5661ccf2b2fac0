#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace vantage {
namespace {

Text::Measure& measurer() {
    static Text::Measure m;
    return m;
}

// Average advance of DejaVu Sans is a little over half the size; bold is wider.
Vec2 estimate(const std::string& text, int size, bool bold) {
    float widest = 0, line = 0;
    int lines = 1;
    for (unsigned char c : text) {
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {  // count each UTF-8 character once
            line += 1;
        }
    }
    widest = std::max(widest, line);
    const float advance = bold ? 0.63f : 0.58f;
    return {widest * advance * float(size), float(lines) * 1.17f * float(size)};
}

}  // namespace

void Text::setMeasure(Measure m) {
    measurer() = std::move(m);
}

Vec2 Text::measure(const std::string& text, int size, bool bold) {
    return measurer() ? measurer()(text, size, bold) : estimate(text, size, bold);
}

int Text::effectiveFontSize() const {
    if (!resizeTextForBestFit) return fontSize;
    const RectTransform* r = rectTransform();
    if (!r) return fontSize;
    const Vec2 box = r->size();
    const int lo = std::min(resizeTextMinSize, resizeTextMaxSize);
    for (int s = std::max(resizeTextMinSize, resizeTextMaxSize); s > lo; --s) {
        const Vec2 need = measure(text, s, bold()) * Vec2(1.0f, lineSpacing);
        if (need.x <= box.x && need.y <= box.y) return s;
    }
    return lo;
}

void Text::draw(UiDrawList& list) const {
    const RectTransform* r = rectTransform();
    if (!r || text.empty()) return;
    auto& item =
        list.add(UiDrawList::Item::Kind::Text, gameObject(), r->screenCorners(), drawColor());
    item.text = text;
    item.fontSize = float(effectiveFontSize()) * list.scaleFactor;
    item.alignment = alignment;
    item.fontStyle = fontStyle;
    item.lineSpacing = lineSpacing;
}

VANTAGE_REGISTER(Text, [](auto& t) {
    describeGraphic(t);
    t.field("text", &Text::text);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("fontStyle", &Text::fontStyle);
    t.field("lineSpacing", &Text::lineSpacing);
    t.field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    t.field("resizeTextMinSize", &Text::resizeTextMinSize);
    t.field("resizeTextMaxSize", &Text::resizeTextMaxSize);
})

}  // namespace vantage
