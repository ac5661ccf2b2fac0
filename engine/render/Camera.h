#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/render/Ray.h"
#include "engine/render/Texture.h"

namespace vantage {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A view into the world along its object's forward axis. Cameras draw in
// order of `depth` (render-texture cameras first); each draws the layers in its
// culling mask into its viewport `rect` (0-1 of the screen or target texture).
// Screen points are pixels from the bottom-left corner.
class Camera : public Component {
    VANTAGE_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1;  // bit per layer
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    Rect rect{0, 0, 1, 1};
    std::shared_ptr<Texture> targetTexture;
    // With a target texture: draw every this many frames (the texture keeps its
    // last picture in between), for pictures that need not change every frame.
    int frameInterval = 1;

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (uint32_t(cullingMask) >> layer & 1u) != 0;
    }
    // Viewport in pixels of the screen, or of the target texture.
    Rect pixelRect() const;
    float aspect() const;
    // World to view space (looking down -Z, as the GPU wants it).
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // x, y in pixels; z is the distance in front of the camera (negative behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Ray screenPointToRay(Vec2 screen) const;
    Ray viewportPointToRay(Vec2 viewport) const;

    // The first active camera tagged "MainCamera"; null when there is none.
    static Camera* main();
    // Active cameras in drawing order: render targets first, then by depth.
    static std::vector<Camera*> allCameras();
    // The order `allCameras` sorts by (stably, from the world's order).
    static bool drawsBefore(const Camera* a, const Camera* b);
};

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::CameraClearFlags, "skybox", "solidColor", "depth", "nothing")
