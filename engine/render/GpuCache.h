#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace vantage {

// GPU copies of meshes and textures, made on first use and freed once their
// asset is gone. Needs a current GL context.
class GpuCache {
public:
    struct GpuMesh {
        uint32_t vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
        bool normals = false;  // carries per-vertex face normals
    };
    struct RenderTarget {
        uint32_t framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        uint64_t drawnFrame = 0;  // the renderer's frame that last drew it; 0 for never
    };

    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // `instances` is the per-instance buffer the mesh's instanced attributes read.
    const GpuMesh& mesh(const std::shared_ptr<Mesh>& mesh, uint32_t instances);
    // Texture object, uploaded or refreshed as needed; 0 for null.
    uint32_t texture(const std::shared_ptr<Texture>& texture);
    // Framebuffer for a render-target texture (made on first use).
    RenderTarget* renderTarget(const std::shared_ptr<Texture>& texture);
    // Frees GPU copies of assets that no longer exist.
    void collect();

    // How a picture's RGBA8 pixels are kept on the GPU: grey ones (red, green
    // and blue equal in every pixel: shapes, text) need only grey and alpha,
    // white ones only alpha, swizzled back to RGBA as they are read, so the
    // same values are sampled from half or a quarter of the memory.
    enum class TexelLayout { Rgba, GreyAlpha, WhiteAlpha };
    static TexelLayout texelLayout(const std::vector<uint8_t>& rgba);
    // The pixels in that layout: alpha only, grey and alpha pairs, or as they are.
    static std::vector<uint8_t> packTexels(const std::vector<uint8_t>& rgba, TexelLayout layout);

private:
    struct MeshEntry {
        std::weak_ptr<Mesh> asset;
        GpuMesh gpu;
    };
    struct TextureEntry {
        std::weak_ptr<Texture> asset;
        uint32_t id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
    };
    struct TargetEntry {
        std::weak_ptr<Texture> asset;
        RenderTarget target;
    };
    static void release(GpuMesh& m);
    static void release(RenderTarget& t);

    std::unordered_map<const Mesh*, MeshEntry> meshes_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<const Texture*, TargetEntry> targets_;
};

}  // namespace vantage
