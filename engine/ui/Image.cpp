/*
 * Copies an image's sprite, fill settings and tinted colour into a draw list item, placed at the
 * corners of its rectangle. Without a RectTransform nothing is added.
 */
#include "engine/ui/Image.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

namespace vantage {

void Image::setFillAmount(float amount) {
    fillAmount = clamp01(amount);
}

void Image::setNativeSize() {
    RectTransform* r = rectTransform();
    if (!r || !sprite) return;
    // With both anchors equal the parent's size drops out of RectTransform::size(), so `sizeDelta`
    // alone is the size. The maximum anchor is the one that moves.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = sprite->size();
}

void Image::draw(UiDrawList& list) const {
    const RectTransform* r = rectTransform();
    if (!r) return;
    auto& item =
        list.add(UiDrawList::Item::Kind::Image, gameObject(), r->screenCorners(), drawColor());
    item.sprite = sprite;
    item.imageType = imageType;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    // Clamped again because `fillAmount` is a public field that can be written without
    // setFillAmount().
    item.fillAmount = clamp01(fillAmount);
    item.fillClockwise = fillClockwise;
    item.preserveAspect = preserveAspect;
}

VANTAGE_REGISTER(Image, [](auto& t) {
    describeGraphic(t);
    t.field("sprite", &Image::sprite);
    t.field("imageType", &Image::imageType);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillOrigin", &Image::fillOrigin);
    t.field("fillAmount", &Image::fillAmount);
    t.field("fillClockwise", &Image::fillClockwise);
    t.field("preserveAspect", &Image::preserveAspect);
    t.op("SetNativeSize", &Image::setNativeSize);
})

}  // namespace vantage
