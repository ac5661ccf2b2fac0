/*
 * Builds the primitive shapes as indexed triangles and hands each out as one shared mesh. A kind
 * leads to a cache slot, and an empty slot is filled by generating vertices, turning the triangles
 * outward, adding normals for flat-sided shapes and measuring bounds last. Generators may wind
 * either way because an orient pass corrects it, but that pass must come before the normals, which
 * are taken from the winding.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include "engine/core/StableMath.h"

namespace vantage {
namespace {

constexpr float kPi = 3.14159265358979f;

void addTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Flips every triangle whose face points towards `inside`; fine for convex shapes.
void orientAway(Mesh& m, Vec3 inside) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        const Vec3 b = m.positions[m.indices[i + 1]];
        const Vec3 c = m.positions[m.indices[i + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0)
            std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// For flat shapes, which have no inside to turn away from: triangles facing against `normal` have
// two indices swapped.
void orientAlong(Mesh& m, Vec3 normal) {
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        const Vec3 n =
            glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a);
        if (glm::dot(n, normal) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// Adds four fresh vertices each time, so no two quads share one, as faceNormals needs. The winding
// follows cross(u, v) and may still face the wrong way.
void addQuad(Mesh& m, Vec3 origin, Vec3 u, Vec3 v) {
    const auto base = uint32_t(m.positions.size());
    m.positions.insert(m.positions.end(), {origin, origin + u, origin + u + v, origin + v});
    m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    addTriangle(m, base, base + 1, base + 2);
    addTriangle(m, base, base + 2, base + 3);
}

// Surface of revolution around Y from a bottom-to-top profile of (radius, y).
void lathe(Mesh& m, const std::vector<Vec2>& profile, int segments) {
    const auto base = uint32_t(m.positions.size());
    // The first column is repeated at the end of each ring so that u can reach 1 at the seam: 12
    // segments make 13 vertices.
    const auto ring = uint32_t(segments + 1);
    for (size_t i = 0; i < profile.size(); ++i) {
        for (int j = 0; j <= segments; ++j) {
            const float a = 2 * kPi * float(j) / float(segments);
            m.positions.emplace_back(profile[i].x * stable::cos(a), profile[i].y,
                                     profile[i].x * stable::sin(a));
            // Needs a profile of two points or more, or v divides by zero.
            m.uvs.emplace_back(float(j) / float(segments), float(i) / float(profile.size() - 1));
        }
    }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i) {
        // At radius 0 a ring shrinks to one point, so one triangle of each cell would have no area
        // and is left out: a and b coincide at a low pole, c and d at a high one.
        const bool lowPole = profile[i].x <= 0, highPole = profile[i + 1].x <= 0;
        for (uint32_t j = 0; j < uint32_t(segments); ++j) {
            const uint32_t a = base + i * ring + j, b = a + 1, d = a + ring, c = d + 1;
            if (!lowPole) addTriangle(m, a, b, c);
            if (!highPole) addTriangle(m, a, c, d);
        }
    }
}

// Both ends are included, so 8 steps give 9 points; `steps` must be above 0 and the angles are in
// radians.
std::vector<Vec2> arc(Vec2 centre, float radius, float from, float to, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i <= steps; ++i) {
        const float t = from + (to - from) * float(i) / float(steps);
        out.emplace_back(centre.x + radius * stable::cos(t), centre.y + radius * stable::sin(t));
    }
    return out;
}

// Each vertex takes the normal of a face it belongs to: right for shapes whose
// faces share no vertices.
void faceNormals(Mesh& m) {
    m.normals.assign(m.positions.size(), Vec3(0));
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]];
        // A triangle with no area would normalise a zero vector into NaN; the quads built here
        // have none.
        const Vec3 n = glm::normalize(
            glm::cross(m.positions[m.indices[i + 1]] - a, m.positions[m.indices[i + 2]] - a));
        for (size_t k = 0; k < 3; ++k)
            m.normals[m.indices[i + k]] = n;
    }
}

// Detail 0 is the full shape; 1 halves the round shapes' segments and rings;
// 2 keeps only their outline for shapes a pixel or two across.
std::shared_ptr<Mesh> build(Primitive kind, int detail = 0) {
    const int divide = detail == 1 ? 2 : 1;
    auto m = std::make_shared<Mesh>();
    switch (kind) {
        case Primitive::None:
            return nullptr;
        case Primitive::Box: {
            const Vec3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
            // Opposite faces are made from the same edges, so one of each pair faces inward until
            // orientAway flips it.
            const Vec3 lo(-0.5f);
            addQuad(*m, lo, x, y);
            addQuad(*m, lo + z, x, y);
            addQuad(*m, lo, y, z);
            addQuad(*m, lo + x, y, z);
            addQuad(*m, lo, x, z);
            addQuad(*m, lo + y, x, z);
            orientAway(*m, Vec3(0));
            faceNormals(*m);
            break;
        }
        case Primitive::Sphere: {
            // The bands at the poles hold half as many triangles, so 8 bands of 12 segments give
            // 168, 4 of 6 give 36 and 2 of 6 give 12.
            auto p = arc({0, 0}, 0.5f, -kPi / 2, kPi / 2, detail == 2 ? 2 : 8 / divide);
            // Rounding may leave the cosine at the ends just above zero, and lathe would then miss
            // the poles.
            p.front().x = p.back().x = 0;
            lathe(*m, p, detail == 2 ? 6 : 12 / divide);
            orientAway(*m, Vec3(0));
            break;
        }
        case Primitive::Capsule: {
            const int steps = detail == 2 ? 1 : 4 / divide;
            auto p = arc({0, -0.5f}, 0.5f, -kPi / 2, 0, steps);
            const auto top = arc({0, 0.5f}, 0.5f, 0, kPi / 2, steps);
            // The two arcs meet at the same radius, so the band between them forms the straight
            // side.
            p.insert(p.end(), top.begin(), top.end());
            p.front().x = p.back().x = 0;
            lathe(*m, p, detail == 2 ? 6 : 12 / divide);
            orientAway(*m, Vec3(0));
            break;
        }
        case Primitive::Cylinder:
            // An even count keeps the shape, and its bounds, symmetric.
            lathe(*m, {{0, -1}, {0.5f, -1}, {0.5f, 1}, {0, 1}}, std::array{14, 6, 4}[detail]);
            orientAway(*m, Vec3(0));
            break;
        case Primitive::Plane:
            addQuad(*m, Vec3(-5, 0, -5), Vec3(10, 0, 0), Vec3(0, 0, 10));
            orientAlong(*m, Vec3(0, 1, 0));
            faceNormals(*m);
            break;
        case Primitive::Quad:
            addQuad(*m, Vec3(-0.5f, -0.5f, 0), Vec3(1, 0, 0), Vec3(0, 1, 0));
            orientAlong(*m, Vec3(0, 0, -1));
            faceNormals(*m);
            break;
    }
    m->computeBounds();
    return m;
}

}  // namespace

void Mesh::computeBounds() {
    if (positions.empty()) {
        boundsCenter = boundsMin = boundsMax = Vec3(0);
        boundsRadius = 0;
        return;
    }
    Vec3 lo = positions.front(), hi = lo;
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    boundsMin = lo;
    boundsMax = hi;
    // The sphere is centred on the box, not on the mean of the vertices; the unit cube gets a
    // radius of about 0.866.
    boundsCenter = (lo + hi) * 0.5f;
    boundsRadius = 0;
    for (const Vec3& p : positions)
        boundsRadius = std::max(boundsRadius, glm::length(p - boundsCenter));
}

std::shared_ptr<Mesh> Mesh::primitive(Primitive kind) {
    static std::array<std::shared_ptr<Mesh>, 7> cache;
    // Indexed by enum value, so the array needs a slot for each enumerator; the one for None stays
    // null.
    auto& slot = cache[size_t(kind)];
    if (!slot && kind != Primitive::None) {
        slot = build(kind);
        slot->name = EnumNames<Primitive>::names[size_t(kind)];
        if (kind == Primitive::Sphere || kind == Primitive::Capsule ||
            kind == Primitive::Cylinder) {
            slot->lowDetail = build(kind, 1);
            slot->lowDetail->name = slot->name + " (low detail)";
            slot->lowDetail->lowDetail = build(kind, 2);
            slot->lowDetail->lowDetail->name = slot->name + " (outline)";
        }
    }
    return slot;
}

Primitive primitiveFromName(std::string_view name) {
    const auto& names = EnumNames<Primitive>::names;
    for (size_t i = 1; i < names.size(); ++i) {
        const std::string_view n = names[i];
        // Lengths are compared first, since std::equal reads as many characters from `name` as `n`
        // has.
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            }))
            return Primitive(i);
    }
    return Primitive::None;
}

}  // namespace vantage

namespace vantage {
namespace {
// Mesh assets by name are the primitives ("box", "sphere"...).
[[maybe_unused]] const bool registered = [] {
    // An unknown name becomes None and so yields a null mesh.
    Assets::registerLoader<Mesh>(
        [](const std::string& name) { return Mesh::primitive(primitiveFromName(name)); });
    return true;
}();
}  // namespace
}  // namespace vantage
