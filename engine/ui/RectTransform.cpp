/*
 * Works out element rectangles from anchors and converts between them and screen pixels. Sizes are
 * not cached: size() asks the parent's rectangle, which asks its own parent, until a driven size
 * or a parent without a RectTransform ends the climb. Screen queries go through the Transform's
 * world matrix, so they see a new `anchoredPosition` only after applyLayout() has written it
 * there.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

namespace vantage {

Rect RectTransform::parentRect() const {
    const Transform* p = transform().parent();
    if (!p) return {};
    const RectTransform* r = p->gameObject().getComponent<RectTransform>();
    return r ? r->rect() : Rect{};
}

Vec2 RectTransform::size() const {
    if (driven_) return drivenSize_;
    const Rect p = parentRect();
    // Anchors 0 and 1 in a parent 800 wide with a `sizeDelta` of -20 give 780; equal anchors give
    // `sizeDelta` itself.
    return Vec2(p.width, p.height) * (anchorMax - anchorMin) + sizeDelta;
}

Rect RectTransform::rect() const {
    const Vec2 s = size();
    // The pivot is the origin: a width of 100 with pivot 0.5 runs from -50 to 50.
    const Vec2 min = -pivot * s;
    return {min.x, min.y, s.x, s.y};
}

// Must stay in step with size() and rect(); taking the parent's rectangle as an argument saves the
// climb up the hierarchy.
Rect RectTransform::rectIn(const Rect& parent) const {
    const Vec2 s = driven_
                       ? drivenSize_
                       : Vec2(parent.width, parent.height) * (anchorMax - anchorMin) + sizeDelta;
    const Vec2 min = -pivot * s;
    return {min.x, min.y, s.x, s.y};
}

std::array<Vec2, 4> RectTransform::screenCorners() const {
    const Rect r = rect();
    const Mat4& m = transform().localToWorldMatrix();
    const auto at = [&](float x, float y) { return Vec2(m * Vec4(x, y, 0, 1)); };
    return {at(r.x, r.y), at(r.x, r.y + r.height), at(r.x + r.width, r.y + r.height),
            at(r.x + r.width, r.y)};
}

Rect RectTransform::screenRect() const {
    const auto c = screenCorners();
    Vec2 lo = c[0], hi = c[0];
    for (const Vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::screenCenter() const {
    const Rect r = screenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

bool RectTransform::screenPointToLocal(Vec2 screen, Vec2& local, const Camera*) const {
    // Overlay canvases look straight down +Z: meet that ray with the element's plane.
    const Mat4& m = transform().localToWorldMatrix();
    const Vec3 origin(m[3]);
    // Column 2 of the matrix is the element's Z axis in world space, column 3 its origin.
    const Vec3 normal = glm::normalize(Vec3(m[2]));
    // The plane is parallel to the ray, and the division by normal.z below would blow up.
    if (std::abs(normal.z) < 1e-6f) return false;
    const Vec3 start(screen, 0.0f);
    const float t = glm::dot(origin - start, normal) / normal.z;
    const Vec4 p = glm::inverse(m) * Vec4(start + Vec3(0, 0, t), 1.0f);
    local = Vec2(p);
    return true;
}

bool RectTransform::containsScreenPoint(Vec2 screen, const Camera* camera) const {
    Vec2 local;
    return screenPointToLocal(screen, local, camera) && rect().contains(local);
}

void RectTransform::setSizeWithCurrentAnchors(Vec2 s) {
    const Rect p = parentRect();
    // size() solved for `sizeDelta`. A driven element keeps its driven size regardless.
    sizeDelta = s - Vec2(p.width, p.height) * (anchorMax - anchorMin);
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>()) found = c;
    return found;
}

Vec2 RectTransform::localPositionFor(const Rect& parent) const {
    const Vec2 parentMin(parent.x, parent.y);
    const Vec2 parentSize(parent.width, parent.height);
    // The pivot picks the point between the anchors: a parent from -400 to 400 with anchors 0 and
    // 1 and pivot 0.5 gives 0.
    const Vec2 reference = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
    return reference + anchoredPosition;
}

void RectTransform::applyLayout(const Rect& parent) {
    if (driven_) return;
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    // Someone moved the Transform (a tween) and left the anchors alone: follow it.
    if (synced_ && anchoredPosition == lastAnchored_ && local != lastLocal_)
        anchoredPosition += Vec2(local) - Vec2(lastLocal_);
    const Vec2 want = localPositionFor(parent);
    // Depth is not part of the layout, so the Transform's z is kept.
    const Vec3 next(want, local.z);
    if (next != local) t.setLocalPosition(next);
    synced_ = true;
    lastAnchored_ = anchoredPosition;
    lastLocal_ = next;
}

VANTAGE_REGISTER(RectTransform, [](auto& t) {
    t.field("anchorMin", &RectTransform::anchorMin);
    t.field("anchorMax", &RectTransform::anchorMax);
    t.field("pivot", &RectTransform::pivot);
    t.field("anchoredPosition", &RectTransform::anchoredPosition);
    t.field("sizeDelta", &RectTransform::sizeDelta);
})

}  // namespace vantage
