/*
 * Keeps GL objects for meshes, pictures and render targets in three maps keyed by the asset's
 * address. Each entry also holds a weak pointer, so the cache never keeps an asset alive and can
 * tell a dead one from a new one at the same address. A lookup returns the cached object or makes
 * it on the spot; pictures are also uploaded again when their version changes, and targets remade
 * when their size does. Objects of dead assets stay until collect runs, their address is looked up
 * again, or the cache is destroyed.
 */
#include "engine/render/GpuCache.h"

#include <epoxy/gl.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/render/RenderLayout.h"

namespace vantage {

GpuCache::TexelLayout GpuCache::texelLayout(const std::vector<uint8_t>& rgba) {
    bool white = true;
    // The first coloured pixel settles the matter. Otherwise a single grey such as 200, 200, 200
    // is enough to rule out white, while an empty buffer counts as white.
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i] != rgba[i + 1] || rgba[i] != rgba[i + 2]) return TexelLayout::Rgba;
        white = white && rgba[i] == 255;
    }
    return white ? TexelLayout::WhiteAlpha : TexelLayout::GreyAlpha;
}

std::vector<uint8_t> GpuCache::packTexels(const std::vector<uint8_t>& rgba, TexelLayout layout) {
    // Four pixels, 16 bytes of RGBA, pack into 4 bytes as alpha only or 8 as grey and alpha.
    // Packing drops channels unchecked, so the layout must be the one texelLayout gave for the
    // same pixels.
    const size_t count = rgba.size() / 4;
    std::vector<uint8_t> packed;
    if (layout == TexelLayout::WhiteAlpha) {
        packed.resize(count);
        for (size_t i = 0; i < count; ++i)
            packed[i] = rgba[i * 4 + 3];
    } else if (layout == TexelLayout::GreyAlpha) {
        packed.resize(count * 2);
        for (size_t i = 0; i < count; ++i) {
            packed[i * 2] = rgba[i * 4];
            packed[i * 2 + 1] = rgba[i * 4 + 3];
        }
    } else {
        packed = rgba;
    }
    return packed;
}

GpuCache::~GpuCache() {
    for (auto& [key, e] : meshes_)
        release(e.gpu);
    for (auto& [key, e] : textures_)
        glDeleteTextures(1, &e.id);
    for (auto& [key, e] : targets_)
        release(e.target);
}

void GpuCache::release(GpuMesh& m) {
    // GL skips the name 0 when deleting, so an empty or half-made object can be released too.
    // Resetting the struct afterwards keeps old names from being deleted twice.
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
    m = {};
}

void GpuCache::release(RenderTarget& t) {
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
    t = {};
}

const GpuCache::GpuMesh& GpuCache::mesh(const std::shared_ptr<Mesh>& mesh, uint32_t instances) {
    auto it = meshes_.find(mesh.get());
    // An expired pointer under a known address means a new mesh was allocated where a dead one
    // lay; its buffers are released and rebuilt. No version is compared here, so a live mesh keeps
    // the buffers of its first upload.
    if (it != meshes_.end() && !it->second.asset.expired()) return it->second.gpu;
    if (it != meshes_.end()) release(it->second.gpu);

    // Normals are used only when there is one for each position; otherwise the mesh is uploaded
    // without them.
    const bool normals = mesh->normals.size() == mesh->positions.size();
    // Three floats of position, two of uv and, if present, three of normal: a stride of 32 bytes,
    // or 20 without normals. The attribute offsets below, 3 and 5 floats, follow this order.
    const int floats = normals ? 8 : 5;
    std::vector<float> interleaved;
    interleaved.reserve(mesh->positions.size() * size_t(floats));
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const Vec3 p = mesh->positions[i];
        // Vertices beyond the end of the uv list get (0, 0).
        const Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2(0);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, uv.x, uv.y});
        if (normals) {
            const Vec3 n = mesh->normals[i];
            interleaved.insert(interleaved.end(), {n.x, n.y, n.z});
        }
    }
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    const GLsizei stride = GLsizei(floats * sizeof(float));
    glEnableVertexAttribArray(kAttribPosition);
    glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(kAttribUv);
    glVertexAttribPointer(kAttribUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    if (normals) {
        glEnableVertexAttribArray(kAttribNormal);
        glVertexAttribPointer(kAttribNormal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(5 * sizeof(float)));
    }
    gpu.normals = normals;
    glGenBuffers(1, &gpu.indices);
    // The vertex array records this binding, so it must be bound at this point; drawing then needs
    // only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    gpu.indexCount = int(mesh->indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    for (int i = 0; i < kInstanceVec4s; ++i) {
        glEnableVertexAttribArray(GLuint(kAttribInstance + i));
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        // The loop records that they are enabled and how they step, not where their data lies.
        glVertexAttribDivisor(GLuint(kAttribInstance + i), 1);
    }
    // Unbound so that a later index buffer binding does not end up in this mesh's vertex array.
    glBindVertexArray(0);
    auto& entry = meshes_[mesh.get()];
    entry.asset = mesh;
    entry.gpu = gpu;
    return entry.gpu;
}

uint32_t GpuCache::texture(const std::shared_ptr<Texture>& texture) {
    if (!texture) return 0;
    if (texture->renderTarget) {
        // Shown as last drawn, even when it is to be drawn at a new size: its
        // camera makes it anew, so it is never shown empty.
        if (auto it = targets_.find(texture.get());
            it != targets_.end() && it->second.target.color && !it->second.asset.expired())
            return it->second.target.color;
        // Nothing to show yet, so the target is made now and the caller gets a valid name before
        // the first drawing.
        const RenderTarget* t = renderTarget(texture);
        return t ? t->color : 0;
    }
    // This adds an empty entry for a new texture. If the upload fails, its weak pointer stays
    // empty and collect removes it.
    auto& e = textures_[texture.get()];
    if (e.id && !e.asset.expired() && e.version == texture->version) return e.id;
    // The asset at this address is a different one, so the old object goes. When only the version
    // changed, the object is kept and refilled under the same name.
    if (e.asset.expired() && e.id) {
        glDeleteTextures(1, &e.id);
        e = {};
    }
    // A texture that can remake its pixels keeps none once uploaded.
    std::vector<uint8_t> remade;
    const std::vector<uint8_t>* pixels = &texture->pixels;
    if (pixels->empty() && texture->remake) {
        remade = texture->remake();
        pixels = &remade;
    }
    // Uploading reads width * height * 4 bytes, so a shorter buffer would be read past its end.
    // The product is taken in size_t, as int could overflow.
    if (texture->width <= 0 || texture->height <= 0 ||
        pixels->size() < size_t(texture->width) * size_t(texture->height) * 4) {
        Log::error("texture ", texture->name, " has no usable pixels");
        return 0;
    }
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // Packed rows need not be a multiple of four bytes, GL's default alignment: with one byte per
    // pixel, a row 5 wide would be taken as 8 bytes and the picture would skew.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows arrive top first; GL counts from the bottom, so uv (0,0) is the top-left.
    const TexelLayout layout = texelLayout(*pixels);
    static constexpr GLenum kSwizzles[] = {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G,
                                           GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A};
    // Set on every upload, even when it changes nothing, because a refilled object may still carry
    // the swizzle of an earlier layout.
    std::array<GLint, 4> swizzle = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    if (layout == TexelLayout::Rgba) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, pixels->data());
    } else {
        const std::vector<uint8_t> packed = packTexels(*pixels, layout);
        if (layout == TexelLayout::WhiteAlpha) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture->width, texture->height, 0, GL_RED,
                         GL_UNSIGNED_BYTE, packed.data());
            // The only stored channel is alpha, held in red; the colour reads as constant 1.
            swizzle = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, texture->width, texture->height, 0, GL_RG,
                         GL_UNSIGNED_BYTE, packed.data());
            // Grey sits in red and feeds all three colours, and alpha is read from green.
            swizzle = {GL_RED, GL_RED, GL_RED, GL_GREEN};
        }
    }
    for (size_t i = 0; i < swizzle.size(); ++i)
        glTexParameteri(GL_TEXTURE_2D, kSwizzles[i], swizzle[i]);
    // Must follow the upload, since pixels may point into the texture's own buffer.
    texture->releasePixels();
    const GLint mag = texture->smooth ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the filter must not ask for them: GL's default minifying filter does, and
    // the texture would be incomplete.
    GLint min = mag;
    if (texture->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = texture->smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    e.asset = texture;
    // Recorded only after a successful upload, so a failed one is tried again on the next call.
    e.version = texture->version;
    e.width = texture->width;
    e.height = texture->height;
    return e.id;
}

GpuCache::RenderTarget* GpuCache::renderTarget(const std::shared_ptr<Texture>& texture) {
    if (!texture || !texture->renderTarget || texture->width <= 0 || texture->height <= 0)
        return nullptr;
    auto& e = targets_[texture.get()];
    // A new entry has an empty weak pointer and so counts as stale, too.
    const bool stale =
        e.asset.expired() || e.target.width != texture->width || e.target.height != texture->height;
    if (e.target.framebuffer && !stale) return &e.target;
    if (e.target.framebuffer) release(e.target);

    // Starts with drawnFrame 0, so a target remade at a new size counts as never drawn.
    RenderTarget t;
    t.width = texture->width;
    t.height = texture->height;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null data only reserves storage; the contents are undefined until something is drawn or
    // cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Making a target leaves the default framebuffer bound, so a caller must bind the one it wants
    // to draw into afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::error("render target ", texture->name, " cannot be drawn into (status ", status, ")");
        release(t);
        // Drops the entry, after which e refers to nothing and must not be used.
        targets_.erase(texture.get());
        return nullptr;
    }
    e.asset = texture;
    e.target = t;
    // Points into the map. Adding other entries does not move it, but it dangles once this entry
    // is erased.
    return &e.target;
}

void GpuCache::collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.asset.expired()) {
            ++it;
            continue;
        }
        release(it->second.gpu);
        // erase returns the next entry, so the loop advances only in the branch that keeps one.
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (!it->second.asset.expired()) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (!it->second.asset.expired()) {
            ++it;
            continue;
        }
        release(it->second.target);
        it = targets_.erase(it);
    }
}

}  // namespace vantage
