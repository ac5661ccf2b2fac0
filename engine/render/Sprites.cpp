#include "engine/render/Sprites.h"

#include <algorithm>
#include <cmath>

namespace vantage {
namespace {

constexpr float kPi = 3.14159265358979f;

// Coverage of a shape whose signed distance (pixels, negative inside) is d.
float cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float circle(Vec2 p, Vec2 c, float r) {
    return glm::length(p - c) - r;
}

float roundedBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    const Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float segment(Vec2 p, Vec2 a, Vec2 b, float halfWidth) {
    const Vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - halfWidth;
}

float box(Vec2 p, Vec2 lo, Vec2 hi) {
    return roundedBox(p, (lo + hi) * 0.5f, (hi - lo) * 0.5f, 0.0f);
}

// Signed distance to a closed polygon.
float polygon(Vec2 p, const std::vector<Vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

struct Box {
    Vec2 lo, hi;
};

// A picture in the making, or a band of its rows [top, bottom): big pictures
// are painted a band at a time so the float copy stays small.
// It may keep only the columns [left, right) of the picture, which is painted
// in its whole picture's coordinates all the same.
struct Canvas {
    int width, height;
    int top, bottom;
    int left, right;
    std::vector<float> rgba;  // straight alpha, rows top to bottom
    Canvas(int w, int h) : Canvas(w, h, 0, h, 0, w) {}
    Canvas(int w, int h, int first, int end, int firstColumn, int endColumn)
        : width(w),
          height(h),
          top(first),
          bottom(end),
          left(firstColumn),
          right(endColumn),
          rgba(size_t(endColumn - firstColumn) * size_t(end - first) * 4, 0.0f) {}

    Box all() const { return {Vec2(0), Vec2(float(width), float(height))}; }
    template <typename F>
    void each(Box b, F&& f) {
        const int x0 = std::max(left, int(b.lo.x) - 2), x1 = std::min(right, int(b.hi.x) + 2);
        const int y0 = std::max(top, int(b.lo.y) - 2), y1 = std::min(bottom, int(b.hi.y) + 2);
        const size_t kept = size_t(right - left);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                f(Vec2(float(x) + 0.5f, float(y) + 0.5f),
                  &rgba[(size_t(y - top) * kept + size_t(x - left)) * 4]);
    }
    static void over(float* px, Color color, float a) {
        if (a <= 0) return;
        const float outA = a + px[3] * (1 - a);
        const float src[3] = {color.r, color.g, color.b};
        for (int k = 0; k < 3; ++k)
            px[k] = (src[k] * a + px[k] * px[3] * (1 - a)) / std::max(outA, 1e-6f);
        px[3] = outA;
    }
    // Paints `color` over the picture where the shape (distance function) covers,
    // looking only inside `bounds`.
    template <typename F>
    void paint(F&& distance, Color color, Box bounds) {
        each(bounds, [&](Vec2 p, float* px) { over(px, color, cover(distance(p)) * color.a); });
    }
    template <typename F>
    void paint(F&& distance, Color color) {
        paint(distance, color, all());
    }
    // Removes the picture where the shape covers.
    template <typename F>
    void cut(F&& distance, Box bounds) {
        each(bounds, [&](Vec2 p, float* px) { px[3] *= 1 - cover(distance(p)); });
    }
    // Writes the band into its rows of a whole picture's RGBA8 pixels (its kept columns).
    void store(std::vector<uint8_t>& bytes) const {
        const size_t first = size_t(top) * size_t(right - left) * 4;
        for (size_t i = 0; i < rgba.size(); ++i)
            bytes[first + i] = uint8_t(std::lround(std::clamp(rgba[i], 0.0f, 1.0f) * 255));
    }
    std::shared_ptr<Texture> texture(const std::string& name) const {
        std::vector<uint8_t> bytes(size_t(width) * size_t(height) * 4);
        store(bytes);
        auto t = Texture::fromPixels(name, width, height, std::move(bytes));
        t->mipmaps = true;
        return t;
    }
};

// Paints a big picture band by band: `paint` runs once per band and paints the
// whole picture, of which each band keeps its own rows.
// With `margin`, the columns that far in from each side are left out: the
// picture keeps its middle, and the texture says what stood beside it.
template <typename F>
std::shared_ptr<Texture> paintInBands(const std::string& name, int width, int height, F&& paint,
                                      int margin = 0, Color marginColor = Color::clear()) {
    constexpr int kBandRows = 96;
    const int kept = width - 2 * margin;
    std::vector<uint8_t> bytes(size_t(kept) * size_t(height) * 4);
    for (int top = 0; top < height; top += kBandRows) {
        Canvas band(width, height, top, std::min(height, top + kBandRows), margin, width - margin);
        paint(band);
        band.store(bytes);
    }
    auto t = Texture::fromPixels(name, kept, height, std::move(bytes));
    t->mipmaps = true;
    t->margin = margin;
    t->marginColor = marginColor;
    return t;
}

const Color kWhite = Color::white();
const Color kOutline{0, 0, 0, 0.55f};

std::shared_ptr<Texture> crosshair() {
    Canvas c(256, 256);
    const Vec2 m(128, 128);
    auto arms = [m](float halfWidth) {
        return [m, halfWidth](Vec2 p) {
            float d = 1e9f;
            for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)})
                d = std::min(d, segment(p, m + dir * 26.0f, m + dir * 110.0f, halfWidth));
            return std::min(d, circle(p, m, halfWidth + 1.5f));
        };
    };
    c.paint(arms(5.5f), kOutline);
    c.paint(arms(3.0f), kWhite);
    return c.texture("crosshair");
}

// Four short diagonal strokes around an open centre: the hit marker, tinted
// by its image; the outline keeps it readable on a bright sky.
std::shared_ptr<Texture> hitmarker() {
    Canvas c(256, 256);
    const Vec2 m(128, 128);
    auto strokes = [m](float halfWidth) {
        return [m, halfWidth](Vec2 p) {
            float d = 1e9f;
            for (Vec2 dir : {Vec2(1, 1), Vec2(-1, 1), Vec2(1, -1), Vec2(-1, -1)}) {
                const Vec2 u = glm::normalize(dir);
                d = std::min(d, segment(p, m + u * 40.0f, m + u * 112.0f, halfWidth));
            }
            return d;
        };
    };
    c.paint(strokes(9.0f), kOutline);
    c.paint(strokes(6.0f), kWhite);
    return c.texture("hitmarker");
}

// The glow a shot throws round the inside of the scope's rim (the scope's view
// is 0.47 of its height across, as here): warm and strongest at the edge,
// gone well before the centre.
std::shared_ptr<Texture> scopeFlash() {
    return paintInBands("scope_flash", 512, 512, [](Canvas& c) {
        const Vec2 m(256, 256);
        const float r = 512 * 0.47f;
        c.each(c.all(), [&](Vec2 p, float* px) {
            const float d = glm::length(p - m);
            if (d > r + 2) return;
            const float t = std::clamp((d - r * 0.62f) / (r * 0.38f), 0.0f, 1.0f);
            Canvas::over(px, Color(1.0f, 0.72f, 0.32f, 1), t * t * 0.85f);
        });
    });
}

Box around(Vec2 a, Vec2 b, float pad) {
    return {glm::min(a, b) - Vec2(pad), glm::max(a, b) + Vec2(pad)};
}

void line(Canvas& c, Vec2 a, Vec2 b, float halfWidth, Color color) {
    c.paint([&](Vec2 p) { return segment(p, a, b, halfWidth); }, color,
            around(a, b, halfWidth + 1));
}

// Each rifle has its own reticle: 1 fine cross with range marks and a red
// dot, 2 duplex, 3 mil-dots, 4 chevron over a range ladder, 5 thick posts
// from three sides up to a fine ring round a red dot.
void paintScope(Canvas& c, int style) {
    const int w = c.width, h = c.height;
    const float r = float(h) * 0.47f, soft = 40;
    const Vec2 m(float(w) / 2.0f, float(h) / 2.0f);
    // Black outside the round view, darkening softly towards its rim.
    c.each(c.all(), [&](Vec2 p, float* px) {
        const float d = circle(p, m, r);
        const float rim = std::clamp((d + soft) / soft, 0.0f, 1.0f);
        px[3] = std::max(cover(-d), rim * rim * 0.7f);
    });
    const Color ink(0.02f, 0.02f, 0.02f, 1);
    const Color red(0.9f, 0.1f, 0.08f, 1);
    const float gap = style == 2 ? r * 0.12f : 0.0f;  // the duplex leaves its centre open
    if (style != 4 && style != 5) {
        for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1), Vec2(0, -1)}) {
            line(c, m + dir * gap, m + dir * r, style == 2 ? 1.6f : 1.2f, ink);
            line(c, m + dir * (r * (style == 2 ? 0.35f : 0.55f)), m + dir * r, 5.0f, ink);
        }
    }
    if (style == 1) {
        for (int k = 1; k <= 5; ++k) {
            const float y = float(k) * r * 0.09f;
            const float half = k % 2 == 0 ? 16.0f : 9.0f;
            line(c, m + Vec2(-half, y), m + Vec2(half, y), 1.2f, ink);  // below the centre
            line(c, m + Vec2(y, -8), m + Vec2(y, 8), 1.2f, ink);
            line(c, m + Vec2(-y, -8), m + Vec2(-y, 8), 1.2f, ink);
        }
        c.paint([&](Vec2 p) { return circle(p, m, 2.5f); }, red, around(m, m, 4));
    } else if (style == 3) {
        for (int k = -4; k <= 4; ++k) {
            if (k == 0) continue;
            const float o = float(k) * r * 0.1f;
            for (Vec2 at : {m + Vec2(o, 0), m + Vec2(0, o)})
                c.paint([&](Vec2 p) { return circle(p, at, 4.0f); }, ink, around(at, at, 6));
        }
    } else if (style == 4) {
        line(c, m - Vec2(r, 0), m - Vec2(r * 0.2f, 0), 1.4f, ink);
        line(c, m + Vec2(r * 0.2f, 0), m + Vec2(r, 0), 1.4f, ink);
        line(c, m + Vec2(0, r * 0.04f), m + Vec2(-r * 0.06f, r * 0.1f), 2.0f, ink);
        line(c, m + Vec2(0, r * 0.04f), m + Vec2(r * 0.06f, r * 0.1f), 2.0f, ink);
        for (int k = 1; k <= 6; ++k) {
            const float y = r * 0.1f + float(k) * r * 0.08f;
            const float half = 10.0f + float(k) * 6.0f;
            line(c, m + Vec2(-half, y), m + Vec2(half, y), 1.2f, ink);
        }
        line(c, m + Vec2(0, r * 0.1f), m + Vec2(0, r), 1.2f, ink);
        c.paint([&](Vec2 p) { return circle(p, m, 2.0f); }, red, around(m, m, 3));
    } else if (style == 5) {
        const float ring = r * 0.08f;
        // Posts left, right and below (rows run downwards), a hair above.
        for (Vec2 dir : {Vec2(1, 0), Vec2(-1, 0), Vec2(0, 1)})
            line(c, m + dir * (ring * 1.6f), m + dir * r, 4.5f, ink);
        line(c, m - Vec2(0, ring), m - Vec2(0, r), 1.0f, ink);
        c.paint([&](Vec2 p) { return std::abs(circle(p, m, ring)) - 1.1f; }, ink,
                around(m, m, ring + 3));
        for (int k = 1; k <= 3; ++k) {
            const float x = ring * 1.6f + float(k) * r * 0.12f;
            for (float side : {-1.0f, 1.0f})
                line(c, m + Vec2(side * x, -10), m + Vec2(side * x, 10), 1.2f, ink);
        }
        c.paint([&](Vec2 p) { return circle(p, m, 2.2f); }, red, around(m, m, 4));
    }
}

std::shared_ptr<Texture> scope(int style, const std::string& name) {
    // Wide enough to black out the whole screen around the round view, up to
    // a 2.37:1 display. Beside the square round the view it is plain black,
    // drawn as plain quads: 592 columns a side need no texture.
    auto t = paintInBands(
        name, 2048, 864, [style](Canvas& c) { paintScope(c, style); }, 592, Color::black());
    // The view's radius, with room for the blur filtering and mipmaps give its edge.
    if (t) t->openRadius = 864 * 0.47f + 8;
    return t;
}

std::shared_ptr<Texture> joystickBase() {
    Canvas c(256, 256);
    const Vec2 m(128, 128);
    c.paint([m](Vec2 p) { return circle(p, m, 120); }, Color(1, 1, 1, 0.22f));
    c.paint([m](Vec2 p) { return std::abs(circle(p, m, 116)) - 4; }, Color(1, 1, 1, 0.85f));
    for (float a = 0; a < 2 * kPi - 0.01f; a += kPi / 2) {
        const Vec2 d(std::cos(a), std::sin(a));
        const Vec2 side(-d.y, d.x);
        c.paint(
            [&](Vec2 p) {
                return polygon(p, {m + d * 100.0f, m + d * 84.0f + side * 10.0f,
                                   m + d * 84.0f - side * 10.0f});
            },
            Color(1, 1, 1, 0.8f));
    }
    return c.texture("joystick_base");
}

std::shared_ptr<Texture> joystickKnob() {
    Canvas c(256, 256);
    const Vec2 m(128, 128);
    c.paint([m](Vec2 p) { return circle(p, m, 122); }, Color(0, 0, 0, 0.25f));
    c.paint([m](Vec2 p) { return circle(p, m, 116); }, Color(1, 1, 1, 0.9f));
    c.paint([m](Vec2 p) { return std::abs(circle(p, m, 86)) - 3; },
            Color(0.75f, 0.75f, 0.78f, 0.9f));
    return c.texture("joystick_knob");
}

std::shared_ptr<Texture> roundedCard(const std::string& name, Color fill, Color edge,
                                     float radius) {
    Canvas c(128, 128);
    const Vec2 m(64, 64), half(62, 62);
    c.paint([&](Vec2 p) { return roundedBox(p, m, half, radius); }, fill);
    if (edge.a > 0)
        c.paint(
            [&](Vec2 p) { return std::abs(roundedBox(p, m, half - Vec2(1), radius - 1)) - 1.0f; },
            edge);
    return c.texture(name);
}

std::shared_ptr<Texture> healthBar() {
    Canvas c(256, 32);
    c.paint([](Vec2 p) { return roundedBox(p, Vec2(128, 16), Vec2(126, 14), 14); }, kWhite);
    return c.texture("health_bar");
}

std::vector<Vec2> starPoints(Vec2 m, float outer, float inner) {
    std::vector<Vec2> v;
    for (int i = 0; i < 10; ++i) {
        const float a = kPi / 2 + float(i) * kPi / 5;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back(m + Vec2(std::cos(a), -std::sin(a)) * r);  // rows run downwards
    }
    return v;
}

std::shared_ptr<Texture> star() {
    Canvas c(256, 256);
    const auto points = starPoints(Vec2(128, 134), 122, 50);
    c.paint([&](Vec2 p) { return polygon(p, points); }, kWhite);
    return c.texture("star");
}

std::shared_ptr<Texture> padlock() {
    Canvas c(256, 256);
    c.paint([](Vec2 p) { return std::abs(roundedBox(p, Vec2(128, 96), Vec2(50, 60), 50)) - 14; },
            kWhite);
    c.cut([](Vec2 p) { return box(p, Vec2(0, 110), Vec2(256, 256)); }, c.all());
    c.paint([](Vec2 p) { return roundedBox(p, Vec2(128, 170), Vec2(86, 66), 18); }, kWhite);
    c.cut(
        [](Vec2 p) {
            return std::min(circle(p, Vec2(128, 158), 15), box(p, Vec2(121, 158), Vec2(135, 196)));
        },
        c.all());
    return c.texture("lock");
}

std::shared_ptr<Texture> coin() {
    Canvas c(256, 256);
    const Vec2 m(128, 128);
    c.paint([m](Vec2 p) { return circle(p, m, 122); }, Color(0.74f, 0.49f, 0.10f, 1));
    c.paint([m](Vec2 p) { return circle(p, m, 108); }, Color(0.98f, 0.76f, 0.22f, 1));
    c.paint([m](Vec2 p) { return std::abs(circle(p, m, 84)) - 4; }, Color(0.80f, 0.55f, 0.12f, 1));
    const auto points = starPoints(m + Vec2(0, 4), 56, 24);
    c.paint([&](Vec2 p) { return polygon(p, points); }, Color(1.0f, 0.90f, 0.52f, 1));
    return c.texture("coin");
}

// A house with a door: the way back to the main menu.
std::shared_ptr<Texture> house() {
    Canvas c(256, 256);
    const std::vector<Vec2> roof = {{128, 14}, {246, 126}, {10, 126}};
    c.paint([&](Vec2 p) { return polygon(p, roof); }, kWhite);
    c.paint([](Vec2 p) { return box(p, Vec2(48, 110), Vec2(208, 240)); }, kWhite);
    c.cut([](Vec2 p) { return roundedBox(p, Vec2(128, 214), Vec2(26, 50), 10); }, c.all());
    return c.texture("home");
}

// A screen with a play mark cut out: the buttons that play a video first.
std::shared_ptr<Texture> video() {
    Canvas c(256, 256);
    c.paint([](Vec2 p) { return roundedBox(p, Vec2(128, 128), Vec2(122, 94), 30); }, kWhite);
    const std::vector<Vec2> play = {{98, 78}, {186, 128}, {98, 178}};
    c.cut([&](Vec2 p) { return polygon(p, play); }, c.all());
    return c.texture("video");
}

std::shared_ptr<Texture> disc() {
    Canvas c(256, 256);
    c.paint([](Vec2 p) { return circle(p, Vec2(128, 128), 126); }, kWhite);
    return c.texture("circle");
}

// Clear in the middle, thickening towards the edges and most in the corners:
// tinted by its image, the wash of a light wound that leaves the aim clear.
std::shared_ptr<Texture> vignette() {
    Canvas c(256, 256);
    c.each(c.all(), [](Vec2 p, float* px) {
        const Vec2 q = (p - Vec2(128, 128)) / 128.0f;
        const float t = std::clamp((glm::length(q) - 0.55f) / 0.75f, 0.0f, 1.0f);
        Canvas::over(px, kWhite, t * t * (3 - 2 * t));
    });
    auto texture = c.texture("vignette");
    // Smooth throughout: 32 cells a side keep it within a step of a channel.
    if (texture) texture->findGrid(32);
    return texture;
}

std::shared_ptr<Texture> white() {
    auto t = Texture::fromPixels("white", 4, 4, std::vector<uint8_t>(64, 255));
    t->smooth = false;
    return t;
}

}  // namespace

const std::vector<std::string>& Sprites::names() {
    static const std::vector<std::string> n = {
        "crosshair",     "scope",         "scope2", "scope3", "scope4",     "scope5",
        "joystick_base", "joystick_knob", "button", "panel",  "health_bar", "star",
        "lock",          "coin",          "white",  "circle", "hitmarker",  "scope_flash",
        "vignette",      "home",          "video"};
    return n;
}

bool Sprites::has(const std::string& name) {
    const auto& n = names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

Vec4 Sprites::border(const std::string& name) {
    if (name == "button" || name == "panel") return Vec4(name == "button" ? 44 : 40);
    if (name == "health_bar") return Vec4(16, 0, 16, 0);
    return Vec4(0);
}

namespace {

Sprites::Generated paint(const std::string& name) {
    const auto border = [](const std::string& n) { return Sprites::border(n); };
    if (name == "crosshair") return {crosshair()};
    if (name == "scope") return {scope(1, name)};
    if (name == "scope2") return {scope(2, name)};
    if (name == "scope3") return {scope(3, name)};
    if (name == "scope4") return {scope(4, name)};
    if (name == "scope5") return {scope(5, name)};
    if (name == "joystick_base") return {joystickBase()};
    if (name == "joystick_knob") return {joystickKnob()};
    if (name == "button") return {roundedCard("button", kWhite, Color::clear(), 34), border(name)};
    if (name == "panel")
        return {roundedCard("panel", Color(0.07f, 0.08f, 0.11f, 0.84f), Color(1, 1, 1, 0.12f), 28),
                border(name)};
    if (name == "health_bar") return {healthBar(), border(name)};
    if (name == "star") return {star()};
    if (name == "lock") return {padlock()};
    if (name == "coin") return {coin()};
    if (name == "white") return {white()};
    if (name == "circle") return {disc()};
    if (name == "home") return {house()};
    if (name == "video") return {video()};
    if (name == "hitmarker") return {hitmarker()};
    if (name == "scope_flash") return {scopeFlash()};
    if (name == "vignette") return {vignette()};
    return {};
}

}  // namespace

Sprites::Generated Sprites::generate(const std::string& name) {
    Generated g = paint(name);
    if (g.texture) g.texture->findCells();
    // Painted again when wanted, so no copy need be kept once uploaded.
    if (g.texture) g.texture->remake = [name] { return std::move(paint(name).texture->pixels); };
    return g;
}

}  // namespace vantage
