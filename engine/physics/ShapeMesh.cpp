/*
 * Appends boxes and spheres, placed by a matrix, as triangles to vertex and index arrays the
 * caller may already have filled. New indices are offset by the vertex count found on entry, so
 * several shapes can share the arrays. Winding is decided per triangle on the untransformed solid
 * and reversed when the matrix mirrors.
 */
#include "engine/physics/ShapeMesh.h"

#include <cmath>
#include "engine/core/StableMath.h"

namespace vantage {
namespace {

// Appends a triangle of a convex solid centred on the local origin, wound so
// that cross(b - a, c - a) points outward in world space.
void appendOutward(bool mirrored, const Vec3* local, int base, int a, int b, int c,
                   std::vector<int>& indices) {
    const Vec3 n = glm::cross(local[b] - local[a], local[c] - local[a]);
    // The corner sum is three times the triangle's centre, which points outward from a solid
    // around the origin; only the sign matters.
    const bool outward = glm::dot(n, local[a] + local[b] + local[c]) >= 0.0f;
    // Mirroring reverses winding, so an inward triangle under a mirroring matrix is already right
    // and keeps its order.
    if (outward != mirrored)
        indices.insert(indices.end(), {base + a, base + b, base + c});
    else
        indices.insert(indices.end(), {base + a, base + c, base + b});
}

bool isMirrored(const Mat4& m) {
    // A scale of (-1, 1, 1) gives -1 and mirrors; two negative axes cancel out to a plain
    // rotation.
    return glm::determinant(glm::mat3(m)) < 0.0f;
}

}  // namespace

void appendBox(const Mat4& m, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    const int base = int(vertices.size());
    Vec3 local[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the x, y and z side: corner 5 is (0.5, -0.5, 0.5).
        local[i] = Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        vertices.push_back(Vec3(m * Vec4(local[i], 1.0f)));
    }
    // Two triangles per face. Their winding here is free, since appendOutward sets it.
    static const int faces[12][3] = {{0, 1, 3}, {0, 3, 2}, {4, 6, 7}, {4, 7, 5},
                                     {0, 4, 5}, {0, 5, 1}, {2, 3, 7}, {2, 7, 6},
                                     {0, 2, 6}, {0, 6, 4}, {1, 5, 7}, {1, 7, 3}};
    const bool mirrored = isMirrored(m);
    for (const auto& f : faces)
        appendOutward(mirrored, local, base, f[0], f[1], f[2], indices);
}

void appendSphere(const Mat4& m, std::vector<Vec3>& vertices, std::vector<int>& indices) {
    // Gives 7 rows of 8 vertices, 56 in all, and 80 triangles. Each pole is a full row of
    // coinciding vertices.
    constexpr int rings = 6, segments = 8;
    const int base = int(vertices.size());
    std::vector<Vec3> local;
    for (int r = 0; r <= rings; ++r) {
        const float phi = 3.14159265f * float(r) / rings;
        for (int s = 0; s < segments; ++s) {
            const float theta = 6.2831853f * float(s) / segments;
            local.emplace_back(stable::sin(phi) * stable::cos(theta), stable::cos(phi),
                               stable::sin(phi) * stable::sin(theta));
            vertices.push_back(Vec3(m * Vec4(local.back(), 1.0f)));
        }
    }
    const bool mirrored = isMirrored(m);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const int a = r * segments + s;
            // The last segment wraps to the first: with s = 7 the neighbour is 0.
            const int b = r * segments + (s + 1) % segments;
            const int c = a + segments, d = b + segments;
            // In the first band a and b meet at the pole, and in the last c and d do, so the
            // triangle that would have no area is left out.
            if (r > 0) appendOutward(mirrored, local.data(), base, a, b, c, indices);
            if (r < rings - 1) appendOutward(mirrored, local.data(), base, b, d, c, indices);
        }
}

}  // namespace vantage
