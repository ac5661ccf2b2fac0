/*
 * Measures text and picks the font size it is drawn at. draw asks effectiveFontSize, which takes
 * the authored or best-fit size and tries to enlarge it by the interface scale, testing wrapped
 * candidates with fits. The measuring function and the scale are shared by all texts, while the
 * last enlarged size is cached in each text object.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace vantage {
namespace {

// Built at first use, so setMeasure does not depend on the order of static initialisation across
// files.
Text::Measure& measurer() {
    static Text::Measure m;
    return m;
}

// Average advance of DejaVu Sans is a little over half the size; bold is wider.
Vec2 estimate(const std::string& text, int size, bool bold) {
    // Counts characters in the longest line and the number of lines: "ab\ncde" at size 10, not
    // bold, gives 3 * 0.58 * 10 = 17.4 wide and 2 * 1.17 * 10 = 23.4 high.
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
    // The last line has no newline to close it.
    widest = std::max(widest, line);
    const float advance = bold ? 0.63f : 0.58f;
    return {widest * advance * float(size), float(lines) * 1.17f * float(size)};
}

float& textScale() {
    static float scale = 1.0f;
    return scale;
}

}  // namespace

void Text::setMeasure(Measure m) {
    measurer() = std::move(m);
}

Vec2 Text::measure(const std::string& text, int size, bool bold) {
    // An empty std::function tests false, which selects the estimate.
    return measurer() ? measurer()(text, size, bold) : estimate(text, size, bold);
}

void Text::setScale(float scale) {
    textScale() = std::clamp(scale, 1.0f, 1.5f);
}

float Text::scale() {
    return textScale();
}

// Fills each line with words until the next would pass the width, then measures the result. By the
// estimate at size 10, "aaa bbb ccc" is 63.8 wide, so a width of 60 moves "ccc" down and gives
// 40.6 by 23.4.
Vec2 Text::measureWrapped(const std::string& text, int size, bool bold, float width) {
    std::string wrapped, line;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        line.clear();
        size_t w = 0;
        while (w < paragraph.size()) {
            const size_t space = std::min(paragraph.find(' ', w), paragraph.size());
            const std::string word = paragraph.substr(w, space - w);
            const std::string longer = line.empty() ? word : line + " " + word;
            // An empty line takes any word, so an overwide one gets no blank line before it.
            if (!line.empty() && measure(longer, size, bold).x > width) {
                wrapped += line + "\n";
                line = word;
            } else {
                line = longer;
            }
            w = space + 1;
        }
        wrapped += line;
        // Leaving before the newline is added keeps the last paragraph from counting as an extra
        // line.
        if (end >= text.size()) break;
        wrapped += "\n";
        start = end + 1;
    }
    return measure(wrapped, size, bold);
}

// Needs a RectTransform, which effectiveFontSize has checked before it calls.
bool Text::fits(int size, Vec2 box) const {
    // Measured as drawn: in screen pixels at the pixel size the renderer
    // rounds to, since hinting makes small sizes relatively wider.
    const Canvas* c = rectTransform()->canvas();
    const float perUnit = c ? c->scaleFactor() : 1.0f;
    const Vec2 pixels = box * perUnit;
    // Size 15 at 1.5 pixels per unit is 22.5 and rounds to 23; the floor of 1 keeps a tiny scale
    // from giving size 0.
    const int drawn = std::max(1, int(std::lround(float(size) * perUnit)));
    const Vec2 need = measureWrapped(text, drawn, bold(), pixels.x) * Vec2(1.0f, lineSpacing);
    // Grown text keeps a little air at its box's sides: a label that fills a
    // button edge to edge reads as cramped.
    return need.x <= pixels.x * 0.92f && need.y <= pixels.y;
}

int Text::effectiveFontSize() const {
    const int base = unscaledFontSize();
    const float s = textScale();
    const RectTransform* r = rectTransform();
    if (s <= 1.0f || !r || text.empty()) return base;
    const Canvas* c = r->canvas();
    // The box on screen: a new size or screen works the size out again.
    const Vec2 box = r->size(), pixels = box * (c ? c->scaleFactor() : 1.0f);
    // The search below may wrap and measure the text many times, so its result is reused while
    // these four inputs match.
    if (scaled_.text == text && scaled_.box == pixels && scaled_.base == base && scaled_.scale == s)
        return scaled_.size;
    int size = base;
    // Base 14 at scale 1.5 tries 21 down to 15 and takes the first that fits; if none does, 14
    // stays, even where it overflows.
    for (int want = int(std::lround(float(base) * s)); want > base; --want)
        if (fits(want, box)) {
            size = want;
            break;
        }
    scaled_ = {text, pixels, base, s, size};
    return size;
}

// Best fit measures the text without wrapping it, from the larger limit down. The smaller limit is
// returned untested, so it is used even when the text overflows.
int Text::unscaledFontSize() const {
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
