/*
 * Turns a camera's settings and its object's transform into matrices, screen positions and rays,
 * and picks which cameras draw and in what order. The viewport in pixels is the base: the aspect
 * ratio comes from it, the projection from the aspect, and the point conversions from the combined
 * matrix. These results are not cached, so each call follows the current fields, transform and
 * screen size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/StableMath.h"
#include "engine/input/Input.h"

namespace vantage {

VANTAGE_REGISTER(Camera, [](auto& t) {
    t.field("fieldOfView", &Camera::fieldOfView);
    t.field("nearClipPlane", &Camera::nearClipPlane);
    t.field("farClipPlane", &Camera::farClipPlane);
    t.field("cullingMask", &Camera::cullingMask);
    t.field("depth", &Camera::depth);
    t.field("clearFlags", &Camera::clearFlags);
    t.field("backgroundColor", &Camera::backgroundColor);
    t.field("rect", &Camera::rect);
    t.field("targetTexture", &Camera::targetTexture);
    t.field("frameInterval", &Camera::frameInterval);
})

Rect Camera::pixelRect() const {
    const Vec2 full = targetTexture
                          ? Vec2(float(targetTexture->width), float(targetTexture->height))
                          : Input::get().screenSize();
    // The edges are clamped, not the size, so an overhanging viewport is cut: x 0.5 with width
    // 0.75 on a 1280-pixel screen gives edges 0.5 and 1, hence 640 pixels.
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * full.x, y0 * full.y, (x1 - x0) * full.x, (y1 - y0) * full.y};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // A viewport without area counts as square, which spares the projection a division by zero.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so it cannot stretch the view. The flip of Z comes after the
    // inverse, turning the object's forward +Z into -Z.
    const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    // Keeps the far plane beyond the near one, as their difference is a divisor below.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    // glm::perspective's layout, with a tangent that is the same on every target:
    // the aim ray through the crosshair comes from this matrix.
    const float tanHalf = stable::tan(glm::radians(fov) * 0.5f);
    Mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect() * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = -1.0f;
    m[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return m;
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    // In the plane through the camera w is zero and could not be divided by. Behind the camera w
    // is negative, so x and y come out mirrored and callers must check the sign of z.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    const Rect r = pixelRect();
    const float distance = glm::dot(world - transform().position(), transform().forward());
    return {r.x + (ndc.x * 0.5f + 0.5f) * r.width, r.y + (ndc.y * 0.5f + 0.5f) * r.height,
            distance};
}

Ray Camera::viewportPointToRay(Vec2 viewport) const {
    const Mat4 inverse = glm::inverse(viewProjection());
    const Vec2 ndc = viewport * 2.0f - 1.0f;
    // The same point is unprojected at both depth limits, -1 and 1, and the two are joined, so the
    // ray starts on the near plane and not at the camera.
    Vec4 nearPoint = inverse * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inverse * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

Ray Camera::screenPointToRay(Vec2 screen) const {
    const Rect r = pixelRect();
    // At least one pixel each way, so an empty viewport does not divide by zero.
    const Vec2 size(std::max(r.width, 1.0f), std::max(r.height, 1.0f));
    return viewportPointToRay((screen - Vec2(r.x, r.y)) / size);
}

Camera* Camera::main() {
    for (Component* c : Engine::current().world().components())
        if (auto* cam = dynamic_cast<Camera*>(c);
            cam && cam->isActiveAndEnabled() && cam->gameObject().compareTag("MainCamera"))
            return cam;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Component* c : Engine::current().world().components())
        if (auto* cam = dynamic_cast<Camera*>(c); cam && cam->isActiveAndEnabled())
            out.push_back(cam);
    std::stable_sort(out.begin(), out.end(), drawsBefore);
    return out;
}

bool Camera::drawsBefore(const Camera* a, const Camera* b) {
    const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    // Depth counts only within a group: a texture camera of depth 10 still goes before a screen
    // camera of depth 0.
    if (ta != tb) return ta;
    return a->depth < b->depth;
}

}  // namespace vantage
