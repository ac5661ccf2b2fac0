/*
 * Plays an advert network inside the game: it paints its own pictures and takes its delays, fills
 * and failures from a script that can be read from a text setting. A hook in the input phase
 * drives it each frame, advancing a private clock, running queued work and due loads, then
 * updating the open full-screen advert. A load arms a slot for its format; its answer raises an
 * event, and a filled banner or rectangle is placed at once, while the other formats wait for
 * show(). Full-screen adverts share one record, so one is open at a time, with the game paused if
 * the script asks for it. Loading is refused until initialize() has taken effect.
 */
#include "engine/platform/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycaster.h"

namespace vantage {

// These names are also setting vocabulary: parse() swaps their spaces for dashes and compares them
// with nofill=. Renaming one here changes what the setting accepts as well as the log.
const char* adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumRectangle:
            return "medium rectangle";
        case AdFormat::AppOpen:
            return "app-open";
    }
    // Reached when the value matches no case. The switch has no default, so a compiler can warn
    // when a new format is left out.
    return "?";
}

// Items are applied left to right to a copy of out. A bad item therefore leaves out untouched, and
// keys that are not mentioned keep the values out came with. An empty setting succeeds and changes
// nothing.
bool AdNetworkScript::parse(const std::string& setting, AdNetworkScript& out, std::string& error) {
    AdNetworkScript s = out;
    std::istringstream items(setting);
    // The whole text must be a number inside lo to hi, both ends included. strtof stops at the
    // first character it cannot use, so "3s" leaves end on the s and is rejected; infinities and
    // NaN fail isfinite.
    const auto number = [&](const std::string& text, float& value, float lo, float hi) {
        char* end = nullptr;
        const float v = std::strtof(text.c_str(), &end);
        if (text.empty() || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
        value = v;
        return true;
    };
    // A comma at the very end yields no extra item, but two commas in a row yield an empty one,
    // which matches no key and ends in the error below.
    for (std::string item; std::getline(items, item, ',');) {
        // With no equals sign eq is npos, so the key is the whole item and the value is empty,
        // which is how a bare "offline" matches.
        const size_t eq = item.find('=');
        const std::string key = item.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        float v = 0;
        if (key == "load" && number(value, v, 0, 600)) {
            s.loadSeconds.fill(v);
        } else if (key == "fill" && (value == "0" || value == "1")) {
            // Sets all formats at once, so order matters: "fill=1,nofill=banner" turns off just
            // the banner, while "nofill=banner,fill=1" turns it back on.
            s.fill.fill(value == "1");
        } else if (key == "nofill" && !value.empty()) {
            bool known = false;
            for (int f = 0; f < kAdFormatCount; ++f) {
                std::string name = adFormatName(AdFormat(f));
                // "medium rectangle" becomes "medium-rectangle", so the value can be typed without
                // quoting a space.
                std::replace(name.begin(), name.end(), ' ', '-');
                if (name != value) continue;
                s.fill[size_t(f)] = false;
                known = true;
            }
            if (!known) {
                error =
                    "--ads nofill= names one of interstitial, rewarded, banner, "
                    "medium-rectangle, app-open";
                return false;
            }
        } else if (key == "close" && number(value, v, 0, 600)) {
            // Zero or more switches the timed close on; refresh() treats a negative value as off,
            // and this range cannot produce one.
            s.autoCloseAfter = v;
        } else if (key == "video" && number(value, v, 0.5f, 120)) {
            // The lower bound of 0.5 also keeps refresh() from dividing by zero when it works out
            // the progress bar.
            s.videoSeconds = v;
        } else if (key == "consent" && (value == "error" || value == "done")) {
            // The two values set both flags: "error" makes the update report a failure but leaves
            // the form required, while "done" clears the failure and skips the form.
            s.consentError = value == "error";
            s.consentRequired = value != "done";
        } else if (key == "preview" &&
                   (value == "interstitial" || value == "rewarded" || value == "app-open")) {
            // Kept as a plain int because a negative value means no preview; the constructor tests
            // for that.
            s.preview = int(value == "interstitial" ? AdFormat::Interstitial
                            : value == "rewarded"   ? AdFormat::Rewarded
                                                    : AdFormat::AppOpen);
        } else if (key == "offline" && value.empty()) {
            s.offline = true;
        } else {
            error = "--ads does not understand '" + item +
                    "' (use load=S, fill=0|1, nofill=FORMAT, close=S, video=S, "
                    "consent=error|done, preview=interstitial|rewarded|app-open, offline)";
            return false;
        }
    }
    out = s;
    return true;
}

namespace {

// Interface building, in the 1920 x 1080 reference units of the overlay.
GameObject* element(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                    Vec2 pivot = {-1, -1}) {
    // Both anchors are the same point, so sizeDelta is the element's real size. A negative pivot.x
    // means "use the anchor as pivot": with anchor {1, 1} and position {-40, -40} the top right
    // corner sits 40 units in from the parent's.
    GameObject* o = GameObject::create(name, &parent->transform());
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->pivot = pivot.x < 0 ? anchor : pivot;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return o;
}

// The anchors span the parent, so sizeDelta is the difference from the parent's size: an inset of
// 10 gives -20, which is 10 off each side.
GameObject* filling(GameObject* parent, const char* name, Vec2 inset = {0, 0}) {
    GameObject* o = GameObject::create(name, &parent->transform());
    auto* r = o->addComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {-2 * inset.x, -2 * inset.y};
    return o;
}

// Raycasting is off unless asked for, so decoration does not catch presses meant for a button or
// backdrop.
Image* paintRect(GameObject* o, Color color, const char* sprite = nullptr, bool raycast = false) {
    auto* image = o->addComponent<Image>();
    image->color = color;
    image->raycastTarget = raycast;
    if (sprite) {
        image->sprite = Assets::get<Sprite>(sprite);
        image->imageType = ImageType::Sliced;
    }
    return image;
}

// Text is not a raycast target, so a press on a button's words lands on the face image behind
// them.
Text* label(GameObject* o, std::string text, int size, Color color = Color::white(),
            TextAnchor anchor = TextAnchor::MiddleCenter, bool bold = true) {
    auto* t = o->addComponent<Text>();
    t->text = std::move(text);
    t->fontSize = size;
    t->color = color;
    t->alignment = anchor;
    t->fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
    t->raycastTarget = false;
    return t;
}

// The face image is both the raycast target and the button's target graphic.
GameObject* button(GameObject* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                   Color face, const std::string& text, int textSize,
                   std::function<void()> onClick) {
    GameObject* o = element(parent, name, anchor, pos, size);
    Image* image = paintRect(o, face, "button", true);
    auto* b = o->addComponent<Button>();
    b->targetGraphic = image;
    b->onClick.addListener(std::move(onClick));
    // Weighted brightness picks the readable text colour. Amber gives 0.3 + 0.42 + 0.02 = 0.74 and
    // gets black text; the dark grey {0.2, 0.2, 0.24} gives about 0.20 and gets white.
    const bool light = 0.3f * face.r + 0.59f * face.g + 0.11f * face.b > 0.6f;
    // refresh() finds this child by the name "Label" to change SKIP into CLOSE, so the two must
    // agree.
    label(filling(o, "Label"), text, textSize, light ? Color::black() : Color::white());
    return o;
}

// The result serves as anchor and pivot together, which puts the advert flush inside that corner
// or edge without any offset. A y of 1 is the top.
Vec2 anchorOf(AdPosition p) {
    switch (p) {
        case AdPosition::Top:
            return {0.5f, 1};
        case AdPosition::Bottom:
            return {0.5f, 0};
        case AdPosition::TopLeft:
            return {0, 1};
        case AdPosition::TopRight:
            return {1, 1};
        case AdPosition::BottomLeft:
            return {0, 0};
        case AdPosition::BottomRight:
            return {1, 0};
        case AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}

constexpr Color kAmber{1.0f, 0.71f, 0.16f, 1};
constexpr Color kCard{0.07f, 0.08f, 0.11f, 0.96f};
// A phone's density-independent pixel in reference units: a banner is
// 320 x 50 of them, a medium rectangle 300 x 250.
constexpr float kDp = 1.5f;

// Built once and kept for the life of the program, so nextCreative() can return a reference to it.
const AdCreative& fallbackCreative() {
    static const AdCreative c = [] {
        AdCreative made;
        made.title = "VANTAGE";
        made.line = "A sniper's city at dusk";
        return made;
    }();
    return c;
}

// Small deterministic generator for the pictures.
struct Lcg {
    uint32_t s;
    // The state wraps modulo 2^32. Dropping the low 8 bits leaves 24, which a float holds exactly,
    // so the result stays at or above 0 and below 1. A state of 0 steps to 1013904223 and returns
    // about 0.236.
    float next() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / float(1u << 24);
    }
};

// Draws into a pixel vector it only refers to, so the vector must outlive it and hold w * h * 4
// bytes.
struct Canvas8 {
    int w, h;
    std::vector<uint8_t>& px;
    // Points outside the picture are ignored, so shapes may overhang its edges. Half-opaque white
    // over a byte of 100 gives 50 + 127.5, rounded to 178. The alpha byte is not written and stays
    // at the 255 paint() fills in.
    void blend(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        p[0] = uint8_t(std::lround(p[0] * (1 - a) + 255 * std::clamp(c.r, 0.0f, 1.0f) * a));
        p[1] = uint8_t(std::lround(p[1] * (1 - a) + 255 * std::clamp(c.g, 0.0f, 1.0f) * a));
        p[2] = uint8_t(std::lround(p[2] * (1 - a) + 255 * std::clamp(c.b, 0.0f, 1.0f) * a));
    }
    // Rows from the top, as the picture is stored.
    void rect(float x0, float y0, float x1, float y1, Color c) {
        // The start is cut down and the end rounded up, so a partly covered pixel is painted in
        // full: x from 2.3 to 4.1 fills columns 2, 3 and 4.
        for (int y = std::max(0, int(y0)); y < std::min(h, int(std::ceil(y1))); ++y)
            for (int x = std::max(0, int(x0)); x < std::min(w, int(std::ceil(x1))); ++x)
                blend(x, y, c);
    }
    // A negative inner fills the disc; otherwise inner is the radius of the hole and a ring is
    // left.
    void disc(float cx, float cy, float r, Color c, float inner = -1) {
        for (int y = std::max(0, int(cy - r - 1)); y < std::min(h, int(cy + r + 2)); ++y)
            for (int x = std::max(0, int(cx - r - 1)); x < std::min(w, int(cx + r + 2)); ++x) {
                // Distance is measured from the pixel's centre, and coverage fades over one pixel:
                // for r = 10 it is full at 9.5, half at 10 and gone at 10.5.
                const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy);
                const float edge = std::clamp(r - d + 0.5f, 0.0f, 1.0f) *
                                   (inner < 0 ? 1.0f : std::clamp(d - inner + 0.5f, 0.0f, 1.0f));
                if (edge > 0) blend(x, y, {c.r, c.g, c.b, c.a * edge});
            }
    }
};

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

}  // namespace

// Paints from back to front: sky, sun, far buildings, near buildings, then the motif. The same
// creative, size and seed give the same picture.
std::shared_ptr<Picture> HouseAdNetwork::paint(const AdCreative& creative, int width, int height,
                                               uint32_t seed) {
    auto picture = std::make_shared<Picture>();
    picture->name = "house-ad:" + creative.title;
    picture->width = width;
    picture->height = height;
    picture->rgba.assign(size_t(width) * size_t(height) * 4, 255);
    Canvas8 c{width, height, picture->rgba};
    const float w = float(width), h = float(height);
    for (int y = 0; y < height; ++y) {
        const Color row = mix(creative.top, creative.bottom, float(y) / h);
        c.rect(0, float(y), w, float(y) + 1, row);
    }
    // The multiplier spreads neighbouring seeds apart: 0 starts at 17 and 1 at 2654435778. Each
    // draw depends on the ones before, so adding a call to next() changes everything painted after
    // it.
    Lcg rnd{seed * 2654435761u + 17u};
    const Color sun{1.0f, 0.93f, 0.7f, 0.85f};
    c.disc(w * (0.2f + 0.6f * rnd.next()), h * 0.3f, h * 0.11f, sun);
    // Two rows of buildings, the far one paler; lit windows on the near one.
    const Color far = mix(creative.bottom, creative.top, 0.35f);
    const Color near = mix(creative.bottom, Color::black(), 0.55f);
    for (int row = 0; row < 2; ++row) {
        const Color tone = row == 0 ? far : near;
        // Starting left of the edge lets the first building be cut off by it, so the skyline does
        // not begin with a gap.
        for (float x = -10; x < w;) {
            // Between 5 and 12 percent of the width, or 24 to 57.6 pixels at 480. It is above zero
            // for a real width, which is what lets the loop reach the right edge.
            const float bw = w * (0.05f + 0.07f * rnd.next());
            const float bh =
                h * (row == 0 ? 0.25f + 0.25f * rnd.next() : 0.15f + 0.3f * rnd.next());
            // Rows count from the top, so a building of height bh begins at h - bh and runs to the
            // bottom.
            c.rect(x, h - bh, x + bw, h, tone);
            if (row == 1)
                for (float wy = h - bh + 6; wy < h - 8; wy += 11)
                    for (float wx = x + 4; wx < x + bw - 6; wx += 9)
                        if (rnd.next() < 0.35f)
                            c.rect(wx, wy, wx + 4, wy + 5, {1, 0.85f, 0.5f, 0.8f});
            x += bw + w * 0.01f * rnd.next();
        }
    }
    const Color ink{0.05f, 0.05f, 0.07f, 0.95f};
    if (creative.motif == AdCreative::Motif::Rifle) {
        // The parts are placed as fractions of the span x0 to x1 and as multiples of t, so the
        // outline scales with the picture.
        const float cy = h * 0.45f, x0 = w * 0.12f, x1 = w * 0.9f, t = h * 0.035f;
        c.rect(x0 + (x1 - x0) * 0.45f, cy - t * 0.5f, x1, cy + t * 0.5f, ink);  // barrel
        c.rect(x0 + (x1 - x0) * 0.2f, cy - t * 1.3f, x0 + (x1 - x0) * 0.55f, cy + t * 1.4f,
               ink);  // body
        c.rect(x0 + (x1 - x0) * 0.28f, cy - t * 3.2f, x0 + (x1 - x0) * 0.5f, cy - t * 1.6f,
               ink);                          // scope
        // A slanted edge made of thin strips, each starting 0.6 pixels further right and 0.5
        // lower. At a height of 270, t is 9.45 and 37 strips are drawn.
        for (int i = 0; i < int(t * 4); ++i)  // stock
            c.rect(x0 + float(i) * 0.6f, cy - t * 1.2f + float(i) * 0.5f, x0 + (x1 - x0) * 0.22f,
                   cy - t * 1.2f + float(i) * 0.5f + 1, ink);
        c.rect(x0 + (x1 - x0) * 0.36f, cy + t * 1.4f, x0 + (x1 - x0) * 0.4f, cy + t * 3.5f, ink);
        c.rect(x1 - (x1 - x0) * 0.03f, cy - t * 0.9f, x1, cy + t * 0.9f, ink);  // muzzle
    } else if (creative.motif == AdCreative::Motif::Target) {
        const float cx = w * 0.62f, cy = h * 0.5f, r = h * 0.32f;
        const Color ring{0.92f, 0.12f, 0.1f, 0.9f};
        // The ring is 5 pixels thick whatever the picture's size, because the inner radius is a
        // fixed distance from the outer one.
        c.disc(cx, cy, r, ring, r - 5);
        c.disc(cx, cy, r * 0.55f, ring, r * 0.55f - 4);
        c.disc(cx, cy, 5, ring);
        // The four arms start 10 pixels from the centre, leaving the dot clear, and run to 1.2
        // times the radius, past the outer ring.
        c.rect(cx - r * 1.2f, cy - 1.5f, cx - 10, cy + 1.5f, ring);
        c.rect(cx + 10, cy - 1.5f, cx + r * 1.2f, cy + 1.5f, ring);
        c.rect(cx - 1.5f, cy - r * 1.2f, cx + 1.5f, cy - 10, ring);
        c.rect(cx - 1.5f, cy + 10, cx + 1.5f, cy + r * 1.2f, ring);
    }
    return picture;
}

HouseAdNetwork::HouseAdNetwork(Engine& engine, AdNetworkScript script)
    : engine_(engine), script_(std::move(script)) {
    // After the event system, so a press on the overlay is seen this frame.
    hook_ = engine_.addHook(
        Phase::Input, [this] { step(); }, 50);
    // Stays set until the previewed advert is shown from answerLoad() or finds no fill.
    previewing_ = script_.preview >= 0;
}

// The hook captures this object, so it has to go first. An advert still open would otherwise leave
// the game at a time scale of zero.
HouseAdNetwork::~HouseAdNetwork() {
    engine_.removeHook(hook_);
    if (paused_) Time::setTimeScale(savedTimeScale_);
}

// Queues fn for runDue() and does not call it here, so a caller has returned before its answer
// arrives.
void HouseAdNetwork::after(double seconds, std::function<void()> fn) {
    later_.push_back({now() + seconds, std::move(fn)});
}

// The network counts as started 0.1 seconds later, not on return. Loads asked for before then are
// answered with a failure, so callers should wait for done.
void HouseAdNetwork::initialize(std::function<void()> done) {
    after(0.1, [this, done = std::move(done)] {
        initialized_ = true;
        Log::info("house adverts: initialised");
        if (done) done();
    });
}

void HouseAdNetwork::setCreatives(std::vector<AdCreative> creatives) {
    creatives_ = std::move(creatives);
    // One empty picture per creative: pictureOf() indexes both lists with the same number, and
    // pictures of the old set must not appear under new titles.
    pictures_.assign(creatives_.size(), nullptr);
    // Each run starts the rotation somewhere else, as a network's would.
    nextCreative_ = creatives_.empty() ? 0 : size_t(Random::range(0, int(creatives_.size())));
}

// The counter keeps growing and is reduced when used: with 3 creatives a counter of 5 picks index
// 2. The reference points into creatives_, so it does not survive setCreatives().
const AdCreative& HouseAdNetwork::nextCreative() {
    if (creatives_.empty()) return fallbackCreative();
    const AdCreative& c = creatives_[nextCreative_ % creatives_.size()];
    ++nextCreative_;
    return c;
}

// Paints on first use and keeps the result, so an advert that comes round again costs nothing and
// looks the same.
std::shared_ptr<Picture> HouseAdNetwork::pictureOf(size_t index) {
    if (creatives_.empty()) {
        static std::shared_ptr<Picture> fallback;
        // 480 x 270 has the 16:9 shape of the frames that show it, so the picture is not
        // stretched.
        if (!fallback) fallback = paint(fallbackCreative(), 480, 270, 1);
        return fallback;
    }
    index %= creatives_.size();
    if (!pictures_[index]) pictures_[index] = paint(creatives_[index], 480, 270, uint32_t(index));
    return pictures_[index];
}

void HouseAdNetwork::load(AdFormat format) {
    Slot& slot = slots_[size_t(format)];
    if (!initialized_) {
        // The failure is queued instead of raised here, so the caller is not called back from
        // inside its own load().
        after(0, [this, format] {
            if (events_.loadFailed) events_.loadFailed(format, "the network is not initialised");
        });
        return;
    }
    // A load already running or waiting to be shown is left as it is, without an event, so
    // repeated requests do not pile up.
    if (slot.state != Slot::State::Idle) return;
    slot.state = Slot::State::Loading;
    // runDue() answers once the clock reaches this time.
    slot.due = now() + script_.loadSeconds[size_t(format)];
}

// A banner or rectangle stays ready while it is on screen; a full-screen advert stops being ready
// as soon as show() takes it.
bool HouseAdNetwork::ready(AdFormat format) const {
    return slots_[size_t(format)].state == Slot::State::Loaded;
}

// While a full-screen advert is open just its own format counts as showing, so a banner underneath
// reports false until it closes.
bool HouseAdNetwork::showing(AdFormat format) const {
    if (full_.valid()) return full_.format == format;
    return bool(slots_[size_t(format)].view);
}

// Unlike showing(), this still returns a banner's view while a full-screen advert covers it. The
// result is null when the format has nothing on screen.
GameObject* HouseAdNetwork::overlay(AdFormat format) const {
    if (full_.valid() && full_.format == format) return full_.view.get();
    return slots_[size_t(format)].view.get();
}

void HouseAdNetwork::answerLoad(AdFormat format) {
    Slot& slot = slots_[size_t(format)];
    if (script_.fill[size_t(format)]) {
        // The state changes before any event goes out, so a handler can call show() or load() from
        // inside its callback.
        slot.state = Slot::State::Loaded;
        Log::info("house adverts: ", adFormatName(format), " loaded");
        if (format == AdFormat::Banner || format == AdFormat::MediumRectangle) placeSmall(format);
        if (events_.loaded) events_.loaded(format);
        // Asks ready() again because the loaded handler may have shown the advert already.
        if (previewing_ && int(format) == script_.preview && ready(format)) {
            previewing_ = false;
            show(format);
        }
    } else {
        slot.state = Slot::State::Idle;
        // Without this, runDue() would find the slot idle and ask for the preview again and again.
        if (int(format) == script_.preview) previewing_ = false;
        if (events_.loadFailed) events_.loadFailed(format, "no fill");
    }
}

// Refusals raise showFailed and leave the slot alone, so an advert turned away because another is
// open can still be shown later.
bool HouseAdNetwork::show(AdFormat format) {
    const char* refusal = nullptr;
    if (format == AdFormat::Banner || format == AdFormat::MediumRectangle)
        refusal = "shown with showAt";
    else if (full_.valid())
        refusal = "another advert is on screen";
    else if (!ready(format))
        refusal = "not loaded";
    if (refusal) {
        if (events_.showFailed) events_.showFailed(format, refusal);
        return false;
    }
    // Done before opening, so the opened handler can already load the next one.
    slots_[size_t(format)].state = Slot::State::Idle;  // a shown advert is used up
    openFullScreen(format);
    return true;
}

// Built on first use. Adverts and the consent form are all children of this one canvas, so its
// sorting order applies to them together.
GameObject* HouseAdNetwork::root() {
    if (root_) return root_.get();
    GameObject* o = GameObject::create(kRootName);
    o->setKeepAlive(true);
    auto* canvas = o->addComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* scaler = o->addComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0.5f;
    o->addComponent<UiRaycaster>();
    root_ = o;
    return o;
}

// Expects show() to have checked that nothing else is open. The view and its record are complete
// before the game is paused and the opened event goes out.
void HouseAdNetwork::openFullScreen(AdFormat format) {
    // Read before nextCreative() moves the counter on, so the picture and the words belong to the
    // same advert. The minimum of 1 avoids a remainder by zero when there are no creatives.
    const size_t index = nextCreative_ % std::max<size_t>(1, creatives_.size());
    const AdCreative& creative = nextCreative();
    GameObject* view = filling(root(), format == AdFormat::Rewarded  ? "Rewarded"
                                       : format == AdFormat::AppOpen ? "AppOpen"
                                                                     : "Interstitial");
    paintRect(view, {0.02f, 0.02f, 0.03f, 0.97f}, nullptr, true);  // takes every press
    // Clears what the previous advert left, such as its rewarded flag. openedAt is the zero point
    // for every countdown and for the timed close.
    full_ = {};
    full_.format = format;
    full_.openedAt = now();
    full_.view = view;

    const bool appOpen = format == AdFormat::AppOpen;
    const Vec2 pictureSize = appOpen ? Vec2{1600, 900} : Vec2{1280, 720};
    // Raising the 720-high picture by 60 puts its lower edge at -300, which leaves room for the
    // progress bar centred at -340.
    GameObject* frame =
        element(view, "Picture", {0.5f, 0.5f}, {0, appOpen ? 0.0f : 60.0f}, pictureSize);
    auto* raw = frame->addComponent<RawImage>();
    raw->texture = pictureOf(index);
    raw->raycastTarget = false;
    GameObject* badge = element(frame, "Badge", {0, 1}, {20, -20}, {90, 50});
    paintRect(badge, kAmber, "button");
    label(filling(badge, "Label"), "AD", 30, Color::black());
    GameObject* caption = element(frame, "Caption", {0.5f, 0}, {0, 24}, {pictureSize.x - 80, 190});
    paintRect(caption, {0.03f, 0.03f, 0.05f, 0.72f}, "panel");
    label(element(caption, "Title", {0.5f, 1}, {0, -20}, {pictureSize.x - 140, 80}), creative.title,
          60);
    label(element(caption, "Line", {0.5f, 0}, {0, 22}, {pictureSize.x - 140, 60}), creative.line,
          38, {0.92f, 0.92f, 0.92f, 1}, TextAnchor::MiddleCenter, false);

    const auto closeByPlayer = [this] { closeFullScreen(true); };
    if (format == AdFormat::Rewarded) {
        GameObject* bar = element(view, "ProgressBack", {0.5f, 0.5f}, {0, -340}, {1280, 18});
        paintRect(bar, {1, 1, 1, 0.18f});
        GameObject* fill = filling(bar, "Progress");
        full_.progress = paintRect(fill, kAmber, "white");
        full_.progress->imageType = ImageType::Filled;
        full_.progress->fillMethod = FillMethod::Horizontal;
        full_.progress->fillAmount = 0;
        full_.countdown = label(element(view, "Countdown", {0, 1}, {60, -40}, {900, 80}, {0, 1}),
                                "", 44, Color::white(), TextAnchor::MiddleLeft);
        full_.closeButton = button(view, "Close", {1, 1}, {-40, -40}, {260, 110},
                                   {0.2f, 0.2f, 0.24f, 0.95f}, "SKIP", 40, closeByPlayer);
    } else {
        // Shares its corner with the close button: on an interstitial refresh() hides this text
        // when it brings the button up.
        full_.countdown = label(element(view, "Countdown", {1, 1}, {-40, -40}, {420, 110}, {1, 1}),
                                "", 40, {0.85f, 0.85f, 0.85f, 1}, TextAnchor::MiddleRight, false);
        full_.closeButton =
            button(view, "Close", {1, 1}, {-40, -40}, {appOpen ? 520.0f : 140.0f, 110},
                   appOpen ? kAmber : Color{0.2f, 0.2f, 0.24f, 0.95f},
                   appOpen ? "CONTINUE TO GAME" : "X", appOpen ? 36 : 52, closeByPlayer);
        // An interstitial's button waits for refresh(); an app-open advert can be dismissed at
        // once.
        if (!appOpen) full_.closeButton->setActive(false);
    }
    ++shown_[size_t(format)];
    pauseGame(true);
    Log::info("house adverts: ", adFormatName(format), " opened (", creative.title, ")");
    refresh();  // the countdown reads right on the first frame
    // Comes last because the handler may call hide(), which closes the advert and clears full_.
    if (events_.opened) events_.opened(format);
}

bool HouseAdNetwork::closeButtonShown() const {
    return full_.valid() && full_.closeButton && full_.closeButton->activeInHierarchy();
}

// Zero means either that the video has ended or that no rewarded advert is open. With a 5 second
// video opened 3.2 seconds ago it is 1.8.
float HouseAdNetwork::videoSecondsLeft() const {
    if (!full_.valid() || full_.format != AdFormat::Rewarded) return 0;
    return std::max(0.0f, script_.videoSeconds - float(now() - full_.openedAt));
}

// Acts as the player would, so it does nothing while the close button is still hidden.
void HouseAdNetwork::closeFullScreen() {
    if (full_.valid() && closeButtonShown()) closeFullScreen(true);
}

// The format and the early flag are copied out first because full_ is reset before the event. With
// the record empty and the game running again, the closed handler can show another advert straight
// away.
void HouseAdNetwork::closeFullScreen(bool byPlayer) {
    if (!full_.valid()) return;
    const AdFormat format = full_.format;
    const bool early = format == AdFormat::Rewarded && !full_.rewarded;
    engine_.world().destroy(full_.view.get());
    full_ = {};
    pauseGame(false);
    Log::info("house adverts: ", adFormatName(format), " closed",
              early ? " before the video's end: no reward" : "",
              byPlayer ? "" : " (by the play-test script)");
    if (events_.closed) events_.closed(format);
}

void HouseAdNetwork::pauseGame(bool paused) {
    // The second test protects the saved time scale: pausing twice would save the zero set by the
    // first pause, and the game would stay frozen.
    if (!script_.pauseGame || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        // Whatever scale was running comes back afterwards, so a game slowed to 0.3 resumes at
        // 0.3.
        savedTimeScale_ = Time::timeScale();
        Time::setTimeScale(0);
    } else {
        Time::setTimeScale(savedTimeScale_);
    }
    if (Audio* audio = engine_.services().find<Audio>()) audio->setPaused(paused);
}

void HouseAdNetwork::showAt(AdFormat format, AdPosition position) {
    if (format != AdFormat::Banner && format != AdFormat::MediumRectangle) {
        Log::error("house adverts: ", adFormatName(format), " cannot be placed; it is full screen");
        return;
    }
    Slot& slot = slots_[size_t(format)];
    // Stored before anything else, so a load still under way places the advert at the newest
    // position when it is answered.
    slot.position = position;
    if (slot.view) {
        placeSmall(format);  // already there: it moves
        return;
    }
    if (!initialized_) {
        after(0, [this, format] {
            if (events_.loadFailed) events_.loadFailed(format, "the network is not initialised");
        });
        return;
    }
    if (slot.state == Slot::State::Loaded) {
        placeSmall(format);
        return;
    }
    // Nothing appears yet; answerLoad() calls placeSmall() if the load is filled.
    load(format);
}

void HouseAdNetwork::placeSmall(AdFormat format) {
    Slot& slot = slots_[size_t(format)];
    const bool banner = format == AdFormat::Banner;
    // A banner comes to 480 x 75 reference units and a medium rectangle to 450 x 375.
    const Vec2 size = banner ? Vec2{320 * kDp, 50 * kDp} : Vec2{300 * kDp, 250 * kDp};
    const Vec2 anchor = anchorOf(slot.position);
    if (slot.view) {
        auto* r = slot.view->getComponent<RectTransform>();
        // The offset is zero, so these three values alone decide the place, and moving an advert
        // needs neither a new view nor another creative.
        r->anchorMin = r->anchorMax = r->pivot = anchor;
        return;
    }
    // As for full-screen adverts, the index is read before the counter moves so that picture and
    // text match.
    const size_t index = nextCreative_ % std::max<size_t>(1, creatives_.size());
    const AdCreative& creative = nextCreative();
    GameObject* view = element(root(), banner ? "Banner" : "MediumRectangle", anchor, {0, 0}, size);
    paintRect(view, kCard, nullptr, true);
    slot.view = view;
    if (banner) {
        // A 16:9 picture 75 high is about 133 wide, which leaves about 327 of the 480 for the
        // title after the 20 of margin.
        GameObject* pic = element(view, "Picture", {0, 0.5f}, {0, 0}, {size.y * 16 / 9, size.y});
        auto* raw = pic->addComponent<RawImage>();
        raw->texture = pictureOf(index);
        raw->raycastTarget = false;
        label(element(view, "Title", {1, 0.5f}, {-12, 0}, {size.x - size.y * 16 / 9 - 20, size.y}),
              creative.title, 26, Color::white(), TextAnchor::MiddleCenter);
    } else {
        // At 450 wide the picture is about 253 high, leaving about 122 below it for the two lines
        // of text.
        GameObject* pic = element(view, "Picture", {0.5f, 1}, {0, 0}, {size.x, size.x * 9 / 16});
        auto* raw = pic->addComponent<RawImage>();
        raw->texture = pictureOf(index);
        raw->raycastTarget = false;
        label(element(view, "Title", {0.5f, 0}, {0, 70}, {size.x - 24, 60}), creative.title, 30);
        label(element(view, "Line", {0.5f, 0}, {0, 18}, {size.x - 24, 48}), creative.line, 22,
              {0.85f, 0.85f, 0.85f, 1}, TextAnchor::MiddleCenter, false);
    }
    GameObject* badge = element(view, "Badge", {0, 1}, {6, -6}, {54, 30});
    paintRect(badge, kAmber, "button");
    label(filling(badge, "Label"), "AD", 20, Color::black());
    // Counts new views; moving an existing one returns earlier.
    ++shown_[size_t(format)];
}

// A full-screen advert closes here even before its close button has appeared, and raises closed.
// Hiding a banner or rectangle raises no event.
void HouseAdNetwork::hide(AdFormat format) {
    if (full_.valid() && full_.format == format) {
        closeFullScreen(false);
        return;
    }
    Slot& slot = slots_[size_t(format)];
    if (slot.view) engine_.world().destroy(slot.view.get());
    // Dropped at once, so a showAt() that follows builds a new view instead of moving the one just
    // destroyed.
    slot.view.reset();
    // A hidden banner is gone; the next showAt asks again.
    if (slot.state == Slot::State::Loaded) slot.state = Slot::State::Idle;
}

// The outcome is read from the script when the delay is over, and done is called from runDue().
void HouseAdNetwork::requestConsentInfoUpdate(Done done) {
    after(script_.consentSeconds, [this, done = std::move(done)] {
        if (done) done(script_.consentError ? "consent information could not be updated" : "");
    });
}

// With no form needed, or one already answered, done still arrives through the queue and not from
// inside this call.
void HouseAdNetwork::loadAndShowConsentFormIfRequired(Done done) {
    if (!script_.consentRequired || consentObtained_) {
        after(0, [done = std::move(done)] {
            if (done) done("");
        });
        return;
    }
    if (consentForm_.valid()) {
        // One form at a time: a repeated call keeps the one on screen and hands its answer to the
        // newer done.
        consentForm_.done = std::move(done);
        return;
    }
    GameObject* view = filling(root(), "Consent");
    paintRect(view, {0, 0, 0, 0.6f}, nullptr, true);
    GameObject* card = element(view, "Card", {0.5f, 0.5f}, {0, 0}, {1200, 640});
    paintRect(card, kCard, "panel");
    label(element(card, "Title", {0.5f, 1}, {0, -50}, {1080, 90}), "Your privacy", 60);
    label(element(card, "Body", {0.5f, 0.5f}, {0, 40}, {1060, 250}),
          "Vantage shows adverts for its own missions and rifles. With your consent they may "
          "be chosen for you. You can play either way.",
          36, {0.9f, 0.9f, 0.9f, 1}, TextAnchor::MiddleCenter, false);
    // Builds a separate click handler for each button, with its answer stored by value so that it
    // outlives this function.
    const auto answer = [this](bool accept) { return [this, accept] { answerConsent(accept); }; };
    // Centres at 230 and -230 with a width of 420 leave a gap of 40 between the two buttons.
    button(card, "Accept", {0.5f, 0}, {230, 60}, {420, 130}, kAmber, "ACCEPT", 44, answer(true));
    button(card, "Decline", {0.5f, 0}, {-230, 60}, {420, 130}, {0.2f, 0.2f, 0.24f, 1}, "DECLINE",
           44, answer(false));
    consentForm_.view = view;
    consentForm_.done = std::move(done);
    Log::info("house adverts: consent form shown");
}

void HouseAdNetwork::answerConsent(bool accept) {
    // A second press finds the form gone and does nothing, so done is called once.
    if (!consentForm_.valid()) return;
    engine_.world().destroy(consentForm_.view.get());
    // Moved out before the record is cleared, and called last, when the answer is already stored.
    Done done = std::move(consentForm_.done);
    consentForm_ = {};
    // Declining counts as an answer too, so this object does not show the form again;
    // personalised_ keeps which answer it was.
    consentObtained_ = true;
    personalised_ = accept;
    Log::info("house adverts: consent form answered (", accept ? "accepted" : "declined", ")");
    if (done) done("");
}

void HouseAdNetwork::step() {
    // Unscaled time, because pauseGame() sets the time scale to zero and a scaled clock would stop
    // the countdown of the advert that caused it.
    clock_ += double(Time::unscaledDeltaTime());
    runDue();
    refresh();
}

void HouseAdNetwork::runDue() {
    // A preview waits a moment for the game to start the network with its own
    // adverts, and starts it itself where nobody does (a level run alone).
    if (previewing_ && slots_[size_t(script_.preview)].state == Slot::State::Idle &&
        ((initialized_ && now() >= 1) || now() >= 4)) {
        // After 4 seconds initialize() may still not have been called, and load() refuses until
        // this is set.
        initialized_ = true;
        load(AdFormat(script_.preview));
    }
    // Due work, including what it schedules for now.
    for (size_t i = 0; i < later_.size();) {
        // Entries run in the order they were queued, not by due time. The loop uses an index
        // because fn may append to the list and move its storage.
        if (later_[i].due > now()) {
            ++i;
            continue;
        }
        // Taken out and erased before the call, since fn may queue more work. The next entry
        // slides into place i, so i does not advance; work queued for now is reached in this same
        // pass.
        auto fn = std::move(later_[i].fn);
        later_.erase(later_.begin() + std::ptrdiff_t(i));
        fn();
    }
    // Comes after the queued work, so a load it starts with no delay is answered in the same
    // frame.
    for (int f = 0; f < kAdFormatCount; ++f)
        if (slots_[size_t(f)].state == Slot::State::Loading && slots_[size_t(f)].due <= now())
            answerLoad(AdFormat(f));
}

void HouseAdNetwork::refresh() {
    if (!full_.valid()) return;
    const float elapsed = float(now() - full_.openedAt);
    if (full_.format == AdFormat::Rewarded) {
        const float left = std::max(0.0f, script_.videoSeconds - elapsed);
        // Capped at 1 because the clock runs on after the video's end while the advert waits to be
        // closed.
        if (full_.progress)
            full_.progress->fillAmount = std::min(1.0f, elapsed / script_.videoSeconds);
        if (left <= 0 && !full_.rewarded) {
            // Set before the events, so the reward is handed out for one frame and not on every
            // later one.
            full_.rewarded = true;
            if (full_.countdown) full_.countdown->text = "Reward earned";
            if (GameObject* b = full_.closeButton.get())
                if (GameObject* l = b->child("Label"))
                    if (auto* t = l->getComponent<Text>()) t->text = "CLOSE";
            Log::info("house adverts: rewarded video watched to the end");
            // The script sets how many times one viewing is reported, so a handler can be tried
            // against repeated reports.
            for (int i = 0; i < script_.rewardReports; ++i)
                if (events_.rewardEarned) events_.rewardEarned();
        } else if (!full_.rewarded && full_.countdown) {
            // Rounded up, so 4.2 seconds left reads 5 and the text does not show 0 while time
            // remains.
            full_.countdown->text = "Reward in " + std::to_string(int(std::ceil(left))) + " s";
        }
    } else if (full_.format == AdFormat::Interstitial) {
        const float left = script_.closeButtonAfter - elapsed;
        // Testing activeSelf() makes the swap from countdown to button happen once.
        if (left <= 0 && full_.closeButton && !full_.closeButton->activeSelf()) {
            full_.closeButton->setActive(true);
            if (full_.countdown) full_.countdown->gameObject().setActive(false);
        } else if (left > 0 && full_.countdown) {
            full_.countdown->text = "Close in " + std::to_string(int(std::ceil(left)));
        }
    }
    // Checked again because a reward handler may have closed the advert above. The timed close
    // does not wait for the close button or for the video to end.
    if (full_.valid() && script_.autoCloseAfter >= 0 && elapsed >= script_.autoCloseAfter)
        closeFullScreen(false);
}

}  // namespace vantage
