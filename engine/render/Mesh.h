#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace vantage {

enum class Primitive { None, Box, Sphere, Capsule, Cylinder, Plane, Quad };

// Triangle geometry on the CPU side. Normals are not stored: the renderer
// shades each face flat from its screen-space slope, which is the look we want.
// Triangles wind so that cross(b - a, c - a) points out of the surface.
struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec2> uvs;
    // Per vertex, for shapes whose faces share no vertices (box, plane, quad):
    // their faces are then lit once per face, not once per pixel. Empty for
    // round shapes, whose faces are shaded from their slope on screen.
    std::vector<Vec3> normals;
    std::vector<uint32_t> indices;
    // Bounding sphere and box in model space, for culling.
    Vec3 boundsCenter{0.0f};
    float boundsRadius = 0;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    // The same shape in fewer triangles, drawn where it covers a few pixels;
    // null where the mesh is simple already. It may have a coarser one again.
    std::shared_ptr<Mesh> lowDetail;

    void computeBounds();
    // Shared geometry of a primitive, sized like the editor's: box 1 m cube,
    // sphere 1 m across, capsule and cylinder 2 m tall and 1 m across, plane
    // 10 x 10 m facing +Y, quad 1 x 1 m facing -Z. Null for None.
    static std::shared_ptr<Mesh> primitive(Primitive kind);
};

// "box", "sphere"... (case-insensitive); None when no primitive has the name.
Primitive primitiveFromName(std::string_view name);

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::Primitive, "none", "box", "sphere", "capsule", "cylinder", "plane",
                   "quad")
