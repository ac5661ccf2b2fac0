/*
 * Turns each draw list item, in list order, into at most one image added to the overlay. A sprite,
 * raw picture or text is resolved to a texture, placed by the item's corners and given its colour.
 * Textures from files and pictures are cached in the painter, so later frames reuse them. Painting
 * a render target also records the size it is shown at; resizeTargets applies the largest size
 * recorded and empties the record, so it belongs after the painting.
 */
#include "engine/render/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Sprite.h"

namespace vantage {
namespace {

// Corner 0 is the origin, corner 3 ends the x axis and corner 1 the y axis, which points up the
// item. Whole vectors carry any rotation through. Corner 2 is not read, so the item is taken to be
// a parallelogram.
OverlayImage placed(const UiDrawList::Item& item) {
    OverlayImage i;
    i.origin = item.corners[0];
    i.axisX = item.corners[3] - item.corners[0];
    i.axisY = item.corners[1] - item.corners[0];
    i.color = item.color;
    return i;
}

OverlayFill overlayFill(FillMethod m) {
    switch (m) {
        case FillMethod::Horizontal:
            return OverlayFill::Horizontal;
        case FillMethod::Vertical:
            return OverlayFill::Vertical;
        case FillMethod::Radial90:
            return OverlayFill::Radial90;
        case FillMethod::Radial180:
            return OverlayFill::Radial180;
        case FillMethod::Radial360:
            return OverlayFill::Radial360;
    }
    return OverlayFill::None;
}

// Shrinks the image along one axis so the picture keeps its proportions.
void keepAspect(OverlayImage& image, float aspect) {
    const float w = glm::length(image.axisX), h = glm::length(image.axisY);
    if (w <= 0 || h <= 0 || aspect <= 0) return;
    if (w / h > aspect) {
        const float k = h * aspect / w;
        // The origin moves before the axis shrinks, as the shift is half the lost part of the old
        // axis: 200 x 100 at aspect 1 gives k = 0.5, moves the origin by 50 and leaves 100 x 100.
        image.origin += image.axisX * (1 - k) * 0.5f;
        image.axisX *= k;
    } else {
        const float k = w / aspect / h;
        image.origin += image.axisY * (1 - k) * 0.5f;
        image.axisY *= k;
    }
}

// The generated texture's corner radius, in its pixels, for "roundedRect" shapes.
constexpr float kButtonRadius = 34;

}  // namespace

void UiPainter::paint(const std::vector<UiDrawList>& lists, Overlay& out) {
    for (const UiDrawList& list : lists)
        paint(list, out);
}

void UiPainter::paint(const UiDrawList& list, Overlay& out) {
    for (const UiDrawList::Item& item : list.items) {
        switch (item.kind) {
            case UiDrawList::Item::Kind::Image:
                image(list, item, out);
                break;
            case UiDrawList::Item::Kind::RawImage:
                rawImage(item, out);
                break;
            case UiDrawList::Item::Kind::Text:
                text(item, out);
                break;
        }
    }
}

std::shared_ptr<Texture> UiPainter::file(const std::string& path) {
    auto it = files_.find(path);
    if (it != files_.end()) return it->second;
    auto t = Texture::loadFile(path, path);  // a failure is logged once and remembered
    if (t) t->mipmaps = true;
    files_[path] = t;
    return t;
}

UiPainter::SpriteLook UiPainter::look(const Sprite& sprite) {
    SpriteLook l;
    l.border = sprite.border;
    if (!sprite.texture.empty()) {
        l.texture = file(sprite.texture);
        if (l.texture && sprite.rect.width > 0 && sprite.rect.height > 0) {
            const float tw = float(l.texture->width), th = float(l.texture->height);
            // Texels become fractions of the file: x 64 and width 32 in a texture 256 wide give
            // 0.25 and 0.125. A rectangle without size keeps the whole texture.
            l.uv = {sprite.rect.x / tw, sprite.rect.y / th, sprite.rect.width / tw,
                    sprite.rect.height / th};
        }
        return l;
    }
    std::string shape = sprite.shape.empty() ? sprite.name : sprite.shape;
    if (shape == "roundedRect") shape = "button";
    if (!Sprites::has(shape)) return l;       // unknown shape: a plain rectangle of the colour
    l.texture = Assets::get<Texture>(shape);  // made once, then cached
    if (const Vec4 border = Sprites::border(shape); border != Vec4(0.0f)) {
        l.border = border;
        l.alwaysSliced = true;
        // A corner radius of 17 gives 17 / 34 = 0.5, half the border's normal scale.
        if (sprite.cornerRadius > 0) l.borderScale = sprite.cornerRadius / kButtonRadius;
    }
    return l;
}

void UiPainter::image(const UiDrawList& list, const UiDrawList::Item& item, Overlay& out) {
    OverlayImage image = placed(item);
    if (!item.sprite) {
        out.add(image);
        return;
    }
    const SpriteLook l = look(*item.sprite);
    image.texture = l.texture;
    image.uv = l.uv;
    // Sprite rectangles count rows from the top of the file; overlay uv from the bottom.
    if (image.texture) image.uv.y = 1 - l.uv.y - l.uv.height;
    // Filling wins over slicing: a filled image gets no border even when its shape is always
    // sliced.
    if (item.imageType == ImageType::Filled) {
        image.fill = overlayFill(item.fillMethod);
        image.fillAmount = item.fillAmount;
        image.fillOrigin = item.fillOrigin;
        image.fillClockwise = item.fillClockwise;
    } else if (item.imageType == ImageType::Sliced || l.alwaysSliced) {
        image.border = l.border;
        image.borderScale = l.borderScale * list.scaleFactor;
    }
    if (item.preserveAspect && image.texture && image.border == Vec4(0.0f)) {
        // Counts only the part shown: the left half of a 256 x 128 texture has aspect 1.
        const float aspect = float(image.texture->pictureWidth()) * image.uv.width /
                             std::max(1.0f, float(image.texture->height) * image.uv.height);
        keepAspect(image, aspect);
    }
    out.add(image);
}

std::shared_ptr<Texture> UiPainter::picture(const std::shared_ptr<const Picture>& p) {
    if (!p) return nullptr;
    if (!p->file.empty()) return file(p->file);
    // The address alone does not identify a picture, as a new one may reuse the memory of one that
    // has gone; the expired source and the version tell a stale entry apart.
    auto& e = pictures_[p.get()];
    if (e.texture && !e.source.expired() && e.version == p->version) return e.texture;
    if (p->width <= 0 || p->height <= 0 ||
        p->rgba.size() < size_t(p->width) * size_t(p->height) * 4)
        return nullptr;
    e.source = p;
    e.version = p->version;
    // No copy of its own: the picture keeps its pixels and is read again if
    // the texture must be uploaded again.
    e.texture = std::make_shared<Texture>();
    e.texture->name = p->name;
    e.texture->width = p->width;
    e.texture->height = p->height;
    // A weak reference lets the picture die while the texture lives; a remake after that gives no
    // pixels.
    e.texture->remake = [source = std::weak_ptr<const Picture>(p)] {
        const auto picture = source.lock();
        return picture ? picture->rgba : std::vector<uint8_t>{};
    };
    // Dead pictures are swept out only when a texture is made. The entry for `p` survives because
    // the caller still holds the picture.
    std::erase_if(pictures_, [](const auto& kv) { return kv.second.source.expired(); });
    return pictures_[p.get()].texture;
}

// A camera's picture shown smaller than its target is rendered at the shown
// size: the rasteriser shades no pixels that filtering would throw away. The
// new size takes from the camera's next drawing; until then the last picture shows.
void UiPainter::fitTarget(const std::shared_ptr<Texture>& target, const OverlayImage& shown) {
    const float uvW = std::abs(shown.uv.width), uvH = std::abs(shown.uv.height);
    if (uvW <= 0 || uvH <= 0 || target->fullWidth <= 0 || target->fullHeight <= 0) return;
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [&](const TargetEntry& e) { return e.target == target; });
    TargetEntry& e = it != targets_.end() ? *it : targets_.emplace_back(TargetEntry{target});
    const auto side = [](float pixels, int full) {
        // Rounds up but forgives a hundredth of a pixel: 200.005 gives 200, not 201.
        return std::clamp(int(std::ceil(pixels - 0.01f)), 1, full);
    };
    // Dividing by the uv size gives the pixels the whole target needs: half of it shown 100 pixels
    // wide asks for 200. The maximum serves the largest of several showings.
    e.shownWidth = std::max(e.shownWidth, side(glm::length(shown.axisX) / uvW, target->fullWidth));
    e.shownHeight =
        std::max(e.shownHeight, side(glm::length(shown.axisY) / uvH, target->fullHeight));
}

void UiPainter::resizeTargets() {
    for (const TargetEntry& e : targets_) {
        Texture* target = e.target.get();
        // A few pixels either way are not worth a new target (a pulsing map),
        // but the full size is always given back.
        const bool full = e.shownWidth == target->fullWidth && e.shownHeight == target->fullHeight;
        // A target 200 wide stays so when shown at 203, but one at 253 whose full width is 256
        // goes back to 256 when shown in full, although only 3 pixels differ.
        if (std::abs(e.shownWidth - target->width) > 4 ||
            std::abs(e.shownHeight - target->height) > 4 ||
            (full && (target->width != e.shownWidth || target->height != e.shownHeight))) {
            target->width = e.shownWidth;
            target->height = e.shownHeight;
        }
    }
    targets_.clear();
}

void UiPainter::rawImage(const UiDrawList::Item& item, Overlay& out) {
    OverlayImage image = placed(item);
    image.uv = item.uvRect;
    // A render texture takes precedence over a picture; with neither, the item is a plain
    // rectangle of its colour.
    if (!item.renderTexture.empty()) {
        image.texture = Assets::get<Texture>(item.renderTexture);
        if (!image.texture || !image.texture->renderTarget) return;  // nothing drawn into it yet
        fitTarget(image.texture, image);
    } else if (item.picture) {
        image.texture = picture(item.picture);
        if (!image.texture) return;
    }
    out.add(image);
}

void UiPainter::text(const UiDrawList::Item& item, Overlay& out) {
    if (item.text.empty() || item.color.a <= 0) return;
    // Italic has no effect of its own: Italic alone is drawn regular and BoldAndItalic as bold.
    const bool bold =
        item.fontStyle == FontStyle::Bold || item.fontStyle == FontStyle::BoldAndItalic;
    const Vec2 axisX = item.corners[3] - item.corners[0], axisY = item.corners[1] - item.corners[0];
    const float width = glm::length(axisX), height = glm::length(axisY);
    if (width <= 0 || height <= 0) return;
    const int size = std::max(1, int(std::lround(item.fontSize)));
    // Rounding the wrap width up keeps a lost fraction of a pixel from forcing a line break.
    auto texture = TextRenderer::shared().render(item.text, bold, size, int(std::ceil(width)));
    if (!texture) return;
    // Place the run in the rectangle by the alignment (column and row of the anchor).
    const int anchor = int(item.alignment);
    const float tw = float(texture->width), th = float(texture->height);
    // Anchors count 0 to 8 along rows from the top left: 5 has column 1 (right) and row 0.5
    // (middle).
    const float column = float(anchor % 3) * 0.5f, row = float(anchor / 3) * 0.5f;
    // A run 80 wide in a rectangle 200 wide starts at 120 when right-aligned. One wider than the
    // rectangle gets a negative x unless left-aligned and sticks out, as it is not scaled to fit.
    const float x = (width - tw) * column;
    const float yFromTop = (height - th) * row;
    OverlayImage image;
    const Vec2 ux = axisX / width, uy = axisY / height;
    // The y axis starts at the bottom: height 50, a run 20 high and yFromTop 15 put the origin 15
    // up.
    image.origin = item.corners[0] + ux * x + uy * (height - yFromTop - th);
    image.axisX = ux * tw;
    image.axisY = uy * th;
    image.color = item.color;
    image.texture = texture;
    out.add(image);
}

}  // namespace vantage
