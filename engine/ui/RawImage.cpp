/*
 * Adds one draw item showing a picture or a named render target, tinted by the graphic's colour.
 * Both sources are passed on as they are, with no choice between them made here. Without a
 * RectTransform nothing is drawn.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawList.h"

namespace vantage {

void RawImage::draw(UiDrawList& list) const {
    const RectTransform* r = rectTransform();
    if (!r) return;
    auto& item =
        list.add(UiDrawList::Item::Kind::RawImage, gameObject(), r->screenCorners(), drawColor());
    item.picture = texture;
    item.renderTexture = renderTexture;
    item.uvRect = uvRect;
}

VANTAGE_REGISTER(RawImage, [](auto& t) {
    describeGraphic(t);
    t.field("texture", &RawImage::texture);
    t.field("renderTexture", &RawImage::renderTexture);
    t.field("uvRect", &RawImage::uvRect);
})

}  // namespace vantage
