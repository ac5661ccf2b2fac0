#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace vantage::test {
namespace {

// Back faces are culled, so every triangle of a primitive must face away from
// its inside (closed shapes) or along its facing (plane, quad).
TEST(Primitives, TrianglesFaceOutwards) {
    struct Case {
        Primitive kind;
        bool closed;
        Vec3 facing;
    };
    const Case cases[] = {
        {Primitive::Box, true, {}},           {Primitive::Sphere, true, {}},
        {Primitive::Capsule, true, {}},       {Primitive::Cylinder, true, {}},
        {Primitive::Plane, false, {0, 1, 0}}, {Primitive::Quad, false, {0, 0, -1}}};
    std::vector<std::pair<std::shared_ptr<Mesh>, Case>> meshes;
    for (const Case& c : cases) {
        auto mesh = Mesh::primitive(c.kind);
        ASSERT_TRUE(mesh);
        for (; mesh; mesh = mesh->lowDetail)
            meshes.emplace_back(mesh, c);
    }
    for (const auto& [mesh, c] : meshes) {
        SCOPED_TRACE(mesh->name);
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        ASSERT_FALSE(mesh->indices.empty());
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            const Vec3 a = mesh->positions[mesh->indices[i]],
                       b = mesh->positions[mesh->indices[i + 1]],
                       d = mesh->positions[mesh->indices[i + 2]];
            const Vec3 n = glm::cross(b - a, d - a);
            ASSERT_GT(glm::length(n), 1e-7f) << "degenerate triangle " << i / 3;
            const Vec3 out = c.closed ? (a + b + d) / 3.0f : c.facing;
            ASSERT_GT(glm::dot(n, out), 0) << "triangle " << i / 3 << " faces inwards";
            // Normals, where a mesh has them, are its faces' own.
            for (size_t k = 0; k < 3 && !mesh->normals.empty(); ++k)
                ASSERT_NEAR(glm::length(mesh->normals[mesh->indices[i + k]] - glm::normalize(n)), 0,
                            1e-5f)
                    << "triangle " << i / 3;
        }
        EXPECT_TRUE(mesh->normals.empty() || mesh->normals.size() == mesh->positions.size());
        for (const Vec3& p : mesh->positions)
            EXPECT_LE(glm::length(p - mesh->boundsCenter), mesh->boundsRadius + 1e-5f);
    }
}

// Round shapes far away are drawn from their low-detail mesh, and further
// still from its outline: fewer triangles each time, the same size, so the
// swap cannot be seen as a jump.
TEST(Primitives, LowDetailMeshesKeepTheShapesSize) {
    for (Primitive kind : {Primitive::Sphere, Primitive::Capsule, Primitive::Cylinder}) {
        auto mesh = Mesh::primitive(kind);
        int levels = 0;
        for (auto coarser = mesh->lowDetail; coarser;
             mesh = coarser, coarser = coarser->lowDetail) {
            SCOPED_TRACE(coarser->name);
            ++levels;
            EXPECT_LE(coarser->indices.size() * 3, mesh->indices.size() * 2);
            EXPECT_NEAR(coarser->boundsRadius, mesh->boundsRadius, 1e-4f);
            EXPECT_NEAR(glm::length(coarser->boundsCenter - mesh->boundsCenter), 0, 1e-4f);
        }
        EXPECT_EQ(levels, 2) << EnumNames<Primitive>::names[size_t(kind)];
    }
    for (Primitive kind : {Primitive::Box, Primitive::Plane, Primitive::Quad}) {
        EXPECT_FALSE(Mesh::primitive(kind)->lowDetail) << "nothing to save on flat shapes";
        EXPECT_FALSE(Mesh::primitive(kind)->normals.empty()) << "flat shapes are lit per face";
    }
}

TEST(Primitives, NamesAndSizes) {
    EXPECT_EQ(primitiveFromName("Capsule"), Primitive::Capsule);
    EXPECT_EQ(primitiveFromName("teapot"), Primitive::None);
    EXPECT_EQ(Mesh::primitive(Primitive::None), nullptr);
    // Editor sizes: capsule and cylinder 2 m tall, plane 10 m across.
    EXPECT_NEAR(Mesh::primitive(Primitive::Capsule)->boundsRadius, 1.0f, 1e-4f);
    EXPECT_NEAR(Mesh::primitive(Primitive::Plane)->boundsRadius, 5 * std::sqrt(2.0f), 1e-4f);
}

}  // namespace
}  // namespace vantage::test
