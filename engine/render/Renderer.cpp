#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderLayout.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace vantage {

struct Renderer::DrawItem {
    std::shared_ptr<Mesh> mesh;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    Color color;
    int layer = 0;
    Vec3 centre{0.0f};
    float radius = 0;
};

namespace {

constexpr int kInstanceFloats = kInstanceVec4s * 4;
// Below these radii on screen, in pixels, round shapes use their low-detail
// mesh, then its outline, and anything smaller than a pixel is left out.
constexpr float kLowDetailPixels = 4.0f;
constexpr float kOutlinePixels = 1.5f;
constexpr float kHiddenPixels = 0.35f;
// Occlusion culling pays only over a crowded view, and costs per occluder
// about what drawing a box does: occluders are the boxes covering over 100
// pixels of radius, the nearest first, and the depth picture is 160 cells wide.
constexpr size_t kOcclusionMinItems = 64;
constexpr float kOccluderPixels = 100.0f;
constexpr size_t kMaxOccluders = 256;
constexpr int kOcclusionWidth = 160;
// A software rasteriser (Mesa's llvmpipe) bins a frame's triangles on the
// calling thread and its rasteriser threads start only on a flush: handed
// over in pieces, they shade the first ones while the rest are binned. A
// tiling GPU would instead store and reload its tiles on each, so only there.
constexpr int kSoftwareFlushTriangles = 3000;

Vec3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

Color multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// CPU time of the calling thread: waits for the rasteriser do not count.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

float maxScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// Frustum planes (a, b, c, d), normals pointing inwards.
std::array<Vec4, 6> frustumPlanes(const Mat4& viewProjection) {
    const Mat4 t = glm::transpose(viewProjection);
    std::array<Vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vec4& p : planes)
        p /= glm::length(Vec3(p));
    return planes;
}

bool sphereVisible(const std::array<Vec4, 6>& planes, Vec3 centre, float radius) {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

void pushItem(std::vector<float>& out, const Mat4& model, const Color& color,
              const Color& emissive) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out.push_back(model[c][r]);
    out.insert(out.end(), {color.r, color.g, color.b, color.a});
    out.insert(out.end(), {emissive.r, emissive.g, emissive.b, 0.0f});
}

// Index into `shaders::kMeshVariants`; `fogFree` counts only for faces lit
// from their normals.
int meshVariant(bool lit, bool textured, bool faceNormals, bool fogFree = false) {
    const int t = textured ? 1 : 0;
    if (!lit) return 2 * t;
    if (faceNormals) return (fogFree ? 6 : 4) + t;
    return 1 + 2 * t;
}

float nightOf(const RenderLook& look) {
    // A dark zenith is night: the sun's disc gives way to stars and a moon.
    const Vec3 top = rgb(look.skyTopColor);
    return std::clamp(1.0f - glm::dot(top, Vec3(0.3f, 0.59f, 0.11f)) * 10.0f, 0.0f, 1.0f);
}

Vec2 measureLines(const std::string& text, int size, bool bold) {
    TextRenderer& fonts = TextRenderer::shared();
    float width = 0;
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        width = std::max(width, fonts.measure(text.substr(start, end - start), bold, size).x);
        ++lines;
        start = end + 1;
    }
    return Vec2(width, float(fonts.lineHeight(bold, size) * std::max(lines, 1)));
}

}  // namespace

Renderer::Renderer(Engine& engine) : engine_(engine) {
    // The interface is drawn every frame; the other programs wait for the
    // first frame that draws with them.
    std::string error;
    if (!overlayProgram_.build(shaders::kOverlayVertex, shaders::kOverlayFragment, error) ||
        !plainOverlayProgram_.build(shaders::kOverlayVertex, shaders::kOverlayFragment, error,
                                    "#define PLAIN\n")) {
        error_ = "shaders do not build: " + error;
        Log::error(error_);
        return;
    }
    builtInFrame_ = true;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyBuffer_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayBuffer_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);
    constexpr GLsizei stride = sizeof(Overlay::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Overlay::Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Overlay::Vertex, color)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Sampling magnified needs no mipmap level: choosing one per pixel costs
    // the rasteriser about a third more on a full-screen wash, for the same picture.
    glGenSamplers(1, &magnifySampler_);
    glSamplerParameteri(magnifySampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(magnifySampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(magnifySampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(magnifySampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    const std::string name = glRendererName();
    if (name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos)
        flushTriangles_ = kSoftwareFlushTriangles;

    GLint viewport[4] = {0, 0, 1, 1};
    glGetIntegerv(GL_VIEWPORT, viewport);
    setScreenSize(viewport[2], viewport[3]);
    hook_ = engine_.addHook(Phase::Render, [this] { render(); });
    // Interface layout measures text with the fonts it is drawn with.
    Text::setMeasure([](const std::string& text, int size, bool bold) {
        return measureLines(text, size, bold);
    });
    ready_ = true;
}

GlProgram* Renderer::program(GlProgram& program, unsigned bit, const char* vertex,
                             const char* fragment, const char* defines) {
    if (program.valid()) return &program;
    if (failedPrograms_ & bit) return nullptr;
    std::string error;
    if (!program.build(vertex, fragment, error, defines)) {
        failedPrograms_ |= bit;
        Log::error("a shader does not build, what needs it is not drawn: ", error);
        return nullptr;
    }
    ++programsBuilt_;
    builtInFrame_ = true;
    return &program;
}

GlProgram* Renderer::meshProgram(int variant) {
    return program(meshPrograms_[size_t(variant)], 1u << variant, shaders::kMeshVertex,
                   shaders::kMeshFragment, shaders::kMeshVariants[variant]);
}

GlProgram* Renderer::skyProgram(bool night) {
    return program(skyPrograms_[night ? 1 : 0], 1u << (meshPrograms_.size() + night),
                   shaders::kSkyVertex, shaders::kSkyFragment, night ? "#define NIGHT\n" : "");
}

Renderer::~Renderer() {
    if (hook_) engine_.removeHook(hook_);
    Text::setMeasure(nullptr);
    if (!ready_) return;
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &overlayBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteBuffers(1, &skyBuffer_);
    glDeleteVertexArrays(1, &overlayVao_);
    glDeleteTextures(1, &whiteTexture_);
    glDeleteSamplers(1, &magnifySampler_);
    if (layerFramebuffer_) glDeleteFramebuffers(1, &layerFramebuffer_);
    if (layerTexture_) glDeleteTextures(1, &layerTexture_);
    if (fragmentQueries_[0]) glDeleteQueries(2, fragmentQueries_.data());
}

bool Renderer::countFragments(bool on) {
    if (on && !fragmentQueries_[0]) {
        if (!ready_ || !epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) return false;
        glGenQueries(2, fragmentQueries_.data());
    }
    counting_ = on;
    return true;
}

std::string Renderer::glRendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "unknown";
}

void Renderer::flush() {
    if (flushTriangles_ == 0 || unflushed_ == 0) return;
    glFlush();
    unflushed_ = 0;
    ++stats_.flushes;
}

void Renderer::setScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    Input::get().setScreenSize(width_, height_);
}

bool Renderer::collect() {
    items_.clear();
    bool regathered = false;
    // The renderers among the world's components, in its order, looked for
    // again only when the world's make-up changes.
    if (gathered_ != World::structureVersion()) {
        gathered_ = World::structureVersion();
        regathered = true;
        renderers_.clear();
        cameras_.clear();
        for (Component* c : engine_.world().components())
            if (auto* mr = dynamic_cast<MeshRenderer*>(c))
                renderers_.push_back({mr, nullptr});
            else if (auto* model = dynamic_cast<ModelRenderer*>(c))
                renderers_.push_back({nullptr, model});
            else if (auto* camera = dynamic_cast<Camera*>(c))
                cameras_.push_back(camera);
    }
    // As `Camera::allCameras` gives them, without a cast per component.
    active_.clear();
    for (Camera* camera : cameras_)
        if (camera->isActiveAndEnabled()) active_.push_back(camera);
    std::stable_sort(active_.begin(), active_.end(), Camera::drawsBefore);
    for (const auto& [mr, model] : renderers_) {
        if (mr) {
            if (!mr->isActiveAndEnabled()) continue;
            auto mesh = mr->resolvedMesh();
            if (!mesh || mesh->indices.empty()) continue;
            const Material& material = mr->resolvedMaterial();
            const Mat4& matrix = mr->transform().localToWorldMatrix();
            items_.push_back({std::move(mesh), &material, matrix,
                              multiply(material.color, mr->color), mr->gameObject().layer()});
        } else {
            if (!model->isActiveAndEnabled() || !model->model) continue;
            const Mat4& world = model->transform().localToWorldMatrix();
            for (const ModelPart& part : model->model->parts) {
                auto mesh = Mesh::primitive(part.primitive);
                if (!mesh) continue;
                const Material& material =
                    part.material ? *part.material : *Material::defaultMaterial();
                const Mat4 local = glm::translate(Mat4(1.0f), part.position) *
                                   glm::mat4_cast(part.rotation) *
                                   glm::scale(Mat4(1.0f), part.scale);
                items_.push_back({std::move(mesh), &material, world * local,
                                  multiply(material.color, model->partColor(part)),
                                  model->gameObject().layer()});
            }
        }
    }
    for (DrawItem& item : items_) {
        item.centre = Vec3(item.model * Vec4(item.mesh->boundsCenter, 1.0f));
        item.radius = item.mesh->boundsRadius * maxScale(item.model);
    }
    return regathered;
}

void Renderer::buildPrograms(const RenderLook& look) {
    // Built before anything is drawn and the compiler let go at once: the
    // driver's first draws compile code of their own, and its compiler's data
    // must not still be held then.
    // Flat-faced lit things nearer than the fog's start go without it.
    const bool near = fogFreeNear_ && (!look.fog || look.fogStart > 0);
    const bool far = look.fog || !fogFreeNear_;
    for (const DrawItem& item : items_)
        for (const Mesh* mesh = item.mesh.get(); mesh; mesh = mesh->lowDetail.get()) {
            const bool faces = mesh->normals.size() == mesh->positions.size();
            const bool textured = item.material->texture != nullptr;
            if (!faces || !item.material->lit || far)
                meshProgram(meshVariant(item.material->lit, textured, faces));
            if (faces && item.material->lit && near)
                meshProgram(meshVariant(true, textured, true, true));
        }
    for (const Camera* camera : active_)
        if (camera->clearFlags == CameraClearFlags::Skybox) {
            skyProgram(nightOf(look) > 0);
            break;
        }
    if (builtInFrame_) GlProgram::releaseCompiler();
    builtInFrame_ = false;
}

void Renderer::render() {
    if (!ready_) return;
    const double start = threadCpuMs();
    ++frame_;
    stats_ = {};
    const size_t query = frame_ % 2;
    if (counting_) {
        // The query begun two frames ago has long finished by now.
        if (fragmentsAsked_[query]) {
            GLuint64 count = 0;
            glGetQueryObjectui64v(fragmentQueries_[query], GL_QUERY_RESULT, &count);
            stats_.fragments = int64_t(count);
        }
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, fragmentQueries_[query]);
        fragmentsAsked_[query] = true;
    }
    const bool regathered = collect();
    const RenderLook look = RenderSettings::current();
    if (regathered || builtInFrame_) buildPrograms(look);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_SCISSOR_TEST);
    // The interface first: the world is not drawn where it covers the screen.
    painter_.paint(UiDrawList::collect(), overlay_);
    if (overlaySource_) overlaySource_(overlay_);
    findSeen();
    const std::vector<Camera*>& cameras = active_;
    for (size_t i = 0; i < cameras.size(); ++i) {
        // A camera that clears nothing draws over the depth left before it.
        bool depthKept = false;
        for (size_t j = i + 1; j < cameras.size(); ++j)
            depthKept = depthKept || (cameras[j]->clearFlags == CameraClearFlags::Nothing &&
                                      cameras[j]->targetTexture == cameras[i]->targetTexture);
        drawCamera(*cameras[i], look, depthKept);
    }
    painter_.resizeTargets();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glScissor(0, 0, width_, height_);
    drawOverlay();
    overlay_.clear();
    TextRenderer::shared().endFrame();
    cache_.collect();
    // A program first needed mid-frame (a look turned to night): the driver
    // may free its compiler (Mesa's some 6 MB) again.
    if (builtInFrame_) GlProgram::releaseCompiler();
    builtInFrame_ = false;
    if (counting_) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    stats_.cpuMs = threadCpuMs() - start;
}

void Renderer::findSeen() {
    seen_.reset();
    if (!onlyWhereSeen_) return;
    const float w = float(width_), h = float(height_);
    for (const Overlay::Opening& o : overlay_.openings()) {
        // It must cover every pixel's centre round its opening.
        if (o.lo.x > 0.5f || o.lo.y > 0.5f || o.hi.x < w - 0.5f || o.hi.y < h - 0.5f) continue;
        const SeenBox box{std::max(0, int(std::floor(o.centre.x - o.radii.x))),
                          std::max(0, int(std::floor(o.centre.y - o.radii.y))),
                          std::min(width_, int(std::ceil(o.centre.x + o.radii.x))),
                          std::min(height_, int(std::ceil(o.centre.y + o.radii.y)))};
        const auto area = [](const SeenBox& b) {
            return int64_t(std::max(b.x1 - b.x0, 0)) * std::max(b.y1 - b.y0, 0);
        };
        if (!seen_ || area(box) < area(*seen_)) seen_ = box;
    }
}

void Renderer::drawCamera(Camera& camera, const RenderLook& look, bool depthKept) {
    const bool partialClear = camera.clearFlags == CameraClearFlags::Depth && !depthKept;
    if (camera.targetTexture) {
        GpuCache::RenderTarget* target = cache_.renderTarget(camera.targetTexture);
        if (!target) return;
        const auto interval = uint64_t(std::max(camera.frameInterval, 1));
        const bool due = target->drawnFrame == 0 || target->drawnFrame == frame_ ||
                         frame_ - target->drawnFrame >= interval;
        if (!due) return;
        target->drawnFrame = frame_;
        glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const Rect r = camera.pixelRect();
    const GLint x = GLint(std::lround(r.x)), y = GLint(std::lround(r.y));
    const GLsizei w = GLsizei(std::lround(r.width)), h = GLsizei(std::lround(r.height));
    if (w <= 0 || h <= 0) return;
    // On the screen, only the part of the view the interface leaves open is
    // drawn, and only what can show there is sent.
    GLint x0 = x, y0 = y, x1 = x + w, y1 = y + h;
    if (!camera.targetTexture && seen_) {
        x0 = std::max(x0, seen_->x0);
        y0 = std::max(y0, seen_->y0);
        x1 = std::min(x1, seen_->x1);
        y1 = std::min(y1, seen_->y1);
        if (x1 <= x0 || y1 <= y0) return;
    }
    const float lx = 2.0f * float(x0 - x) / float(w) - 1, hx = 2.0f * float(x1 - x) / float(w) - 1;
    const float ly = 2.0f * float(y0 - y) / float(h) - 1, hy = 2.0f * float(y1 - y) / float(h) - 1;
    crop_ = Mat4(1.0f);
    crop_[0][0] = 2 / (hx - lx);
    crop_[1][1] = 2 / (hy - ly);
    crop_[3][0] = -(hx + lx) / (hx - lx);
    crop_[3][1] = -(hy + ly) / (hy - ly);
    drawn_ = {x0, y0, x1 - x0, y1 - y0};
    ++stats_.cameras;
    stats_.viewPixels += int64_t(x1 - x0) * (y1 - y0);
    glViewport(x, y, w, h);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    glDepthMask(GL_TRUE);
    const Mat4 view = camera.viewMatrix();
    switch (camera.clearFlags) {
        case CameraClearFlags::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT);  // the sky fills what stays empty, after opaque things
            break;
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Depth:
            // Cleared by drawItems where the camera draws, unless a camera
            // after it keeps this depth: a whole screen's clear costs the
            // software rasteriser about a millisecond.
            if (!partialClear) glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    drawItems(camera, view, camera.projectionMatrix(), look,
              camera.clearFlags == CameraClearFlags::Skybox, partialClear);
    flush();
}

void Renderer::drawSky(const Camera& camera, const Mat4& view, const RenderLook& look,
                       const std::vector<Vec2>* pieces) {
    // The whole view in one triangle, or only where no occluder stands:
    // every pixel the sky is drawn over costs the rasteriser, hidden or not.
    static const std::vector<Vec2> kWhole = {{-1, -1}, {3, -1}, {-1, 3}};
    const std::vector<Vec2>& corners = pieces ? *pieces : kWhole;
    if (corners.empty()) return;
    const Vec3 top = rgb(look.skyTopColor);
    const float night = nightOf(look);
    GlProgram* built = skyProgram(night > 0);
    if (!built) return;
    GlProgram& sky = *built;
    const Light* sun = Light::sun();
    const Vec3 sunDirection =
        sun ? sun->direction() : quatFromEuler(Vec3(35, -30, 0)) * Vec3(0, 0, 1);
    const Vec3 sunColor = sun ? rgb(sun->color) * sun->intensity : Vec3(1.0f, 0.86f, 0.68f);
    const float tanHalf =
        std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f);
    // Drawn at the far plane where the depth buffer is still clear.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky.use();
    sky.set("uViewToWorld", glm::inverse(view));
    sky.set("uTanHalf", Vec2(tanHalf * camera.aspect(), tanHalf));
    sky.set("uTop", top);
    sky.set("uHorizon", rgb(look.skyHorizonColor));
    sky.set("uGround", rgb(look.skyGroundColor));
    sky.set("uSunDirection", glm::normalize(sunDirection));
    sky.set("uSunColor", sunColor);
    if (night > 0) sky.set("uNight", night);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(corners.size() * sizeof(Vec2)), corners.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(corners.size()));
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
}

void Renderer::drawItems(const Camera& camera, const Mat4& view, const Mat4& projection,
                         const RenderLook& look, bool sky, bool clearWhereDrawn) {
    const Mat4 seenProjection = crop_ * projection;
    const auto planes = frustumPlanes(seenProjection * view);
    const Vec3 eye = camera.transform().position();
    // Round shapes that cover a few pixels are drawn in fewer triangles, and
    // what covers less than a pixel not at all: the rasteriser's cost per
    // triangle is what a crowd far away costs.
    const float pixelsPerRadian =
        camera.pixelRect().height /
        (2.0f * std::tan(glm::radians(std::clamp(camera.fieldOfView, 0.01f, 179.0f)) * 0.5f));
    distances_.resize(items_.size());
    meshes_.resize(items_.size());
    pixels_.resize(items_.size());
    fogFree_.resize(items_.size());
    std::vector<uint32_t> opaque, transparent;
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const DrawItem& item = items_[i];
        if (!camera.drawsLayer(item.layer) || item.color.a <= 0) continue;
        if (!sphereVisible(planes, item.centre, item.radius)) continue;
        const float squared = glm::dot(item.centre - eye, item.centre - eye);
        const float distance = std::sqrt(squared);
        const float pixels =
            distance > item.radius ? item.radius * pixelsPerRadian / distance : 1e9f;
        if (pixels < kHiddenPixels) continue;
        const std::shared_ptr<Mesh>* mesh = &item.mesh;
        for (float below : {kLowDetailPixels, kOutlinePixels})
            if (pixels < below && (*mesh)->lowDetail) mesh = &(*mesh)->lowDetail;
        meshes_[i] = mesh;
        distances_[i] = squared;
        pixels_[i] = pixels;
        // Wholly nearer than where the fog starts, a hair inside for rounding,
        // it has none: its faces need not find their distance.
        fogFree_[i] = fogFreeNear_ && item.material->lit &&
                      (*mesh)->normals.size() == (*mesh)->positions.size() &&
                      (!look.fog || distance + item.radius < look.fogStart * 0.999f);
        (item.material->transparent ? transparent : opaque).push_back(i);
    }
    const bool culled = occlusionCulling_ && opaque.size() >= kOcclusionMinItems &&
                        cullHidden(camera, seenProjection * view, opaque, transparent);
    if (opaque.empty() && transparent.empty()) {
        if (sky) drawSky(camera, view, look);
        return;
    }
    if (clearWhereDrawn) clearDepthUnder(camera, projection * view, opaque, transparent);
    // Batched by mesh and surface; near instances first within a batch so the
    // depth test rejects hidden pixels before they are shaded.
    std::sort(opaque.begin(), opaque.end(), [this](uint32_t a, uint32_t b) {
        const DrawItem &x = items_[a], &y = items_[b];
        if (*meshes_[a] != *meshes_[b]) return *meshes_[a] < *meshes_[b];
        if (x.material->texture != y.material->texture)
            return x.material->texture < y.material->texture;
        if (x.material->lit != y.material->lit) return x.material->lit < y.material->lit;
        if (fogFree_[a] != fogFree_[b]) return fogFree_[a] > fogFree_[b];  // the near first
        return distances_[a] < distances_[b];
    });
    std::sort(transparent.begin(), transparent.end(),
              [&](uint32_t a, uint32_t b) { return distances_[a] > distances_[b]; });

    instanceData_.clear();
    for (const auto* list : {&opaque, &transparent})
        for (uint32_t i : *list)
            pushItem(instanceData_, items_[i].model, items_[i].color, items_[i].material->emissive);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)),
                 instanceData_.data(), GL_STREAM_DRAW);

    const Light* sun = Light::sun();
    const Vec3 lightDirection =
        sun ? sun->direction() : quatFromEuler(Vec3(35, -30, 0)) * Vec3(0, 0, 1);
    const Vec3 lightColor = sun ? rgb(sun->color) * sun->intensity : Vec3(1.0f, 0.86f, 0.68f);
    // Each variant gets the camera's uniforms the first time it is used.
    unsigned configured = 0;
    int current = -1;
    auto useProgram = [&](int v) {
        if (v == current) return true;
        GlProgram* built = meshProgram(v);
        if (!built) return false;
        GlProgram& program = *built;
        program.use();
        current = v;
        if (configured & (1u << v)) return true;
        configured |= 1u << v;
        program.set("uView", view);
        program.set("uProjection", projection);
        program.set("uLightDirection", glm::normalize(glm::mat3(view) * lightDirection));
        program.set("uLightColor", lightColor);
        program.set("uAmbient", rgb(look.ambientColor));
        program.set("uFogColor", rgb(look.fogColor));
        program.set("uFog", Vec3(look.fogStart, look.fogEnd, look.fog ? 1.0f : 0.0f));
        program.set("uTexture", 0);
        return true;
    };
    glActiveTexture(GL_TEXTURE0);

    auto drawRun = [&](uint32_t index, size_t start, size_t count) {
        const DrawItem& first = items_[index];
        const GpuCache::GpuMesh& gpu = cache_.mesh(*meshes_[index], instanceBuffer_);
        const uint32_t texture = cache_.texture(first.material->texture);
        if (!useProgram(
                meshVariant(first.material->lit, texture != 0, gpu.normals, fogFree_[index])))
            return;
        glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        constexpr GLsizei stride = kInstanceFloats * sizeof(float);
        for (int v = 0; v < kInstanceVec4s; ++v)
            glVertexAttribPointer(
                GLuint(kAttribInstance + v), 4, GL_FLOAT, GL_FALSE, stride,
                reinterpret_cast<void*>((start * kInstanceFloats + size_t(v) * 4) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(count));
        ++stats_.drawCalls;
        stats_.instances += int(count);
        stats_.triangles += gpu.indexCount / 3 * int(count);
        unflushed_ += gpu.indexCount / 3 * int(count);
        if (unflushed_ >= flushTriangles_) flush();
    };

    glDisable(GL_BLEND);
    for (size_t i = 0; i < opaque.size();) {
        const DrawItem& first = items_[opaque[i]];
        size_t j = i + 1;
        while (j < opaque.size()) {
            const DrawItem& next = items_[opaque[j]];
            if (*meshes_[opaque[j]] != *meshes_[opaque[i]] ||
                next.material->texture != first.material->texture ||
                next.material->lit != first.material->lit ||
                fogFree_[opaque[j]] != fogFree_[opaque[i]])
                break;
            ++j;
        }
        drawRun(opaque[i], i, j - i);
        i = j;
    }
    if (sky) {
        if (culled) {
            // The culler's device coordinates are the drawn part's.
            culler_.uncovered(skyPieces_);
            const Vec2 scale(crop_[0][0], crop_[1][1]), offset(crop_[3][0], crop_[3][1]);
            for (Vec2& p : skyPieces_)
                p = (p - offset) / scale;
        }
        drawSky(camera, view, look, culled ? &skyPieces_ : nullptr);
        current = -1;
    }
    if (!transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (size_t k = 0; k < transparent.size(); ++k)
            drawRun(transparent[k], opaque.size() + k, 1);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void Renderer::clearDepthUnder(const Camera& camera, const Mat4& viewProjection,
                               const std::vector<uint32_t>& opaque,
                               const std::vector<uint32_t>& transparent) {
    const Rect r = camera.pixelRect();
    const GLint x = GLint(std::lround(r.x)), y = GLint(std::lround(r.y));
    const GLint w = GLint(std::lround(r.width)), h = GLint(std::lround(r.height));
    // The pixels under the items' bounding boxes, a pixel wider all round;
    // the whole view as soon as one reaches behind the eye.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool whole = false;
    for (const auto* list : {&opaque, &transparent})
        for (uint32_t i = 0; i < list->size() && !whole; ++i) {
            const uint32_t item = (*list)[i];
            const Mesh& mesh = **meshes_[item];
            const Mat4 m = viewProjection * items_[item].model;
            for (int c = 0; c < 8 && !whole; ++c) {
                const Vec3 corner((c & 1 ? mesh.boundsMax : mesh.boundsMin).x,
                                  (c & 2 ? mesh.boundsMax : mesh.boundsMin).y,
                                  (c & 4 ? mesh.boundsMax : mesh.boundsMin).z);
                const Vec4 p = m * Vec4(corner, 1.0f);
                if (!(p.w > 1e-6f)) {
                    whole = true;
                    break;
                }
                const float px = (p.x / p.w * 0.5f + 0.5f) * float(w);
                const float py = (p.y / p.w * 0.5f + 0.5f) * float(h);
                x0 = std::min(x0, px);
                x1 = std::max(x1, px);
                y0 = std::min(y0, py);
                y1 = std::max(y1, py);
            }
        }
    GLint cx = 0, cy = 0, cw = w, ch = h;
    if (!whole) {
        cx = std::clamp(GLint(std::floor(x0)) - 1, 0, w);
        cy = std::clamp(GLint(std::floor(y0)) - 1, 0, h);
        cw = std::clamp(GLint(std::ceil(x1)) + 1, 0, w) - cx;
        ch = std::clamp(GLint(std::ceil(y1)) + 1, 0, h) - cy;
    }
    // Never beyond the part of the view that is drawn.
    const GLint lx = std::max(x + cx, drawn_[0]), ly = std::max(y + cy, drawn_[1]);
    const GLint hx = std::min(x + cx + cw, drawn_[0] + drawn_[2]);
    const GLint hy = std::min(y + cy + ch, drawn_[1] + drawn_[3]);
    if (hx <= lx || hy <= ly) return;
    glScissor(lx, ly, hx - lx, hy - ly);
    glClear(GL_DEPTH_BUFFER_BIT);
    glScissor(drawn_[0], drawn_[1], drawn_[2], drawn_[3]);
}

bool Renderer::cullHidden(const Camera& camera, const Mat4& viewProjection,
                          std::vector<uint32_t>& opaque, std::vector<uint32_t>& transparent) {
    // Boxes, and planes (a ground) seen from above: what is drawn of them is
    // their bounding box's faces.
    const std::shared_ptr<Mesh> box = Mesh::primitive(Primitive::Box);
    const std::shared_ptr<Mesh> plane = Mesh::primitive(Primitive::Plane);
    occluders_.clear();
    for (uint32_t i : opaque)
        if ((*meshes_[i] == box || *meshes_[i] == plane) && pixels_[i] >= kOccluderPixels)
            occluders_.push_back(i);
    if (occluders_.empty()) return false;
    // Near first: one hidden by those before it adds nothing.
    std::sort(occluders_.begin(), occluders_.end(),
              [this](uint32_t a, uint32_t b) { return distances_[a] < distances_[b]; });
    if (occluders_.size() > kMaxOccluders) occluders_.resize(kMaxOccluders);
    const int height = std::max(1, int(std::lround(float(kOcclusionWidth) * float(drawn_[3]) /
                                                   float(std::max(drawn_[2], 1)))));
    culler_.begin(viewProjection, camera.transform().position(),
                  std::max(camera.nearClipPlane, 1e-4f), kOcclusionWidth, height);
    for (uint32_t i : occluders_) {
        const Mesh& mesh = **meshes_[i];
        if (!culler_.hidden(items_[i].model, mesh.boundsMin, mesh.boundsMax))
            culler_.addOccluder(items_[i].model, mesh.boundsMin, mesh.boundsMax,
                                *meshes_[i] == plane);
    }
    auto hidden = [this](uint32_t i) {
        const Mesh& mesh = **meshes_[i];
        return culler_.hidden(items_[i].model, mesh.boundsMin, mesh.boundsMax);
    };
    const size_t before = opaque.size() + transparent.size();
    opaque.erase(std::remove_if(opaque.begin(), opaque.end(), hidden), opaque.end());
    transparent.erase(std::remove_if(transparent.begin(), transparent.end(), hidden),
                      transparent.end());
    stats_.occluded += int(before - opaque.size() - transparent.size());
    return true;
}

void Renderer::drawOverlayRuns(const std::vector<size_t>& runs) {
    for (size_t i : runs)
        drawOverlayRun(i);
}

void Renderer::useOverlayProgram(bool plain) {
    if (plain == plainOverlay_) return;
    (plain ? plainOverlayProgram_ : overlayProgram_).use();
    plainOverlay_ = plain;
}

void Renderer::drawOverlayRun(size_t run) {
    const Overlay::Batch& b = overlay_.batches()[run];
    useOverlayProgram(!b.texture);
    const uint32_t texture = cache_.texture(b.texture);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture_);
    const bool magnify = texture && b.magnified && b.texture->mipmaps && b.texture->smooth;
    if (magnify) glBindSampler(0, magnifySampler_);
    glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
    if (magnify) glBindSampler(0, 0);
    ++stats_.drawCalls;
}

bool Renderer::overlayStill() {
    const auto& batches = overlay_.batches();
    const auto& vertices = overlay_.vertices();
    KeptOverlay& last = lastOverlay_;
    bool same =
        last.width == width_ && last.height == height_ && last.counts.size() == keptRuns_.size();
    size_t at = 0;
    for (size_t n = 0; same && n < keptRuns_.size(); ++n) {
        const Overlay::Batch& b = batches[keptRuns_[n]];
        same = last.counts[n] == b.count && last.textures[n].first == b.texture &&
               last.textures[n].second == (b.texture ? b.texture->version : 0) &&
               at + b.count <= last.vertices.size() &&
               std::memcmp(last.vertices.data() + at, vertices.data() + b.first,
                           b.count * sizeof(Overlay::Vertex)) == 0;
        at += b.count;
    }
    if (same && at == last.vertices.size()) return true;
    last.width = width_;
    last.height = height_;
    last.vertices.clear();
    last.textures.clear();
    last.counts.clear();
    for (size_t i : keptRuns_) {
        const Overlay::Batch& b = batches[i];
        last.vertices.insert(last.vertices.end(), vertices.begin() + ptrdiff_t(b.first),
                             vertices.begin() + ptrdiff_t(b.first + b.count));
        last.textures.emplace_back(b.texture, b.texture ? b.texture->version : 0);
        last.counts.push_back(b.count);
    }
    return false;
}

// Whether the kept runs are shown from the layer this frame. What moves every
// frame is drawn as it is: the layer pays off only for what holds still, so
// a change waits one frame before it is kept.
bool Renderer::keepOverlay() {
    if (!overlayStill()) {
        layerDrawn_ = false;
        return false;
    }
    if (layerBroken_) return false;
    if (layerDrawn_) return true;
    layer_ =
        OverlayLayer::plan(overlay_.vertices(), overlay_.batches(), keptRuns_, width_, height_);
    if (layer_.pieces.empty() || !layerTarget()) return false;
    layerQuads_.clear();
    layer_.quads(layerQuads_, layerWidth_, layerHeight_);
    return true;
}

// A texture the layer fits in, to draw it into; false (and never tried again)
// where the driver cannot draw into one. It grows as needed and shrinks only
// when under half used, so a bar filling or a label changing costs no new one.
bool Renderer::layerTarget() {
    const bool fits = layer_.width <= layerWidth_ && layer_.height <= layerHeight_;
    if (fits && int64_t(layer_.width) * layer_.height * 2 >= int64_t(layerWidth_) * layerHeight_)
        return true;
    const int width = fits ? layer_.width : std::max(layer_.width, layerWidth_);
    const int height = fits ? layer_.height : std::max(layer_.height, layerHeight_);
    if (!layerTexture_) glGenTextures(1, &layerTexture_);
    glBindTexture(GL_TEXTURE_2D, layerTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!layerFramebuffer_) glGenFramebuffers(1, &layerFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layerTexture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::error("the interface layer cannot be drawn into; the interface is drawn directly");
        glDeleteFramebuffers(1, &layerFramebuffer_);
        glDeleteTextures(1, &layerTexture_);
        layerFramebuffer_ = layerTexture_ = 0;
        layerWidth_ = layerHeight_ = 0;
        layerBroken_ = true;
        return false;
    }
    layerWidth_ = width;
    layerHeight_ = height;
    return true;
}

// Each piece of the layer gets the kept runs that reach it, moved by whole
// pixels to its place and cut to it, so its pixels are the screen's.
void Renderer::drawLayer() {
    glBindFramebuffer(GL_FRAMEBUFFER, layerFramebuffer_);
    glViewport(0, 0, layerWidth_, layerHeight_);
    glScissor(0, 0, layerWidth_, layerHeight_);
    // Blending into a clear layer leaves colours premultiplied by coverage,
    // which is what showing it over the scene needs.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const OverlayLayer::Piece& p : layer_.pieces) {
        glViewport(p.atX - p.x, p.atY - p.y, width_, height_);
        glScissor(p.atX, p.atY, p.width, p.height);
        for (size_t i : keptRuns_) {
            const RunBounds& b = runBounds_[i];
            if (b.hi.x <= float(p.x) || b.lo.x >= float(p.x + p.width) || b.hi.y <= float(p.y) ||
                b.lo.y >= float(p.y + p.height))
                continue;
            drawOverlayRun(i);
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glScissor(0, 0, width_, height_);
    layerDrawn_ = true;
}

void Renderer::drawOverlay() {
    stats_.overlayImages = int(overlay_.imageCount());
    const auto& batches = overlay_.batches();
    const auto& vertices = overlay_.vertices();
    if (vertices.empty()) {
        lastOverlay_ = {};
        layerDrawn_ = false;
        return;
    }
    runBounds_.clear();
    for (const Overlay::Batch& b : batches) {
        RunBounds box{Vec2(1e30f), Vec2(-1e30f)};
        for (size_t v = b.first; v < b.first + b.count; ++v) {
            box.lo = glm::min(box.lo, vertices[v].position);
            box.hi = glm::max(box.hi, vertices[v].position);
        }
        runBounds_.push_back(box);
    }
    // A wash over most of the screen (a hit, a fade) costs as much shown from
    // the layer as drawn, and would make the layer screen-sized: it is drawn
    // directly, before the layer, with what little lies under it.
    const float screen = float(width_) * float(height_);
    size_t below = 0;
    float under = 0;
    for (size_t i = 0; i < batches.size(); ++i) {
        float drawn = 0;  // pixels its triangles cover, overlaps counted twice
        for (size_t t = batches[i].first; t + 2 < batches[i].first + batches[i].count; t += 3) {
            const Vec2 a = vertices[t + 1].position - vertices[t].position;
            const Vec2 b = vertices[t + 2].position - vertices[t].position;
            drawn += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
        }
        if (drawn >= screen * 0.5f)
            below = i + 1;
        else
            under += drawn;
        if (under >= screen * 0.25f) break;
    }
    // Runs showing a render target change every frame and are drawn directly
    // after the layer, and so is whatever lies over one of them, to keep the
    // order where they meet.
    liveBounds_.clear();
    belowRuns_.resize(below);
    std::iota(belowRuns_.begin(), belowRuns_.end(), size_t(0));
    keptRuns_.clear();
    drawnRuns_.clear();
    for (size_t i = below; i < batches.size(); ++i) {
        const RunBounds& box = runBounds_[i];
        bool live = batches[i].texture && batches[i].texture->renderTarget;
        for (const RunBounds& d : liveBounds_)
            live = live || (box.lo.x < d.hi.x && d.lo.x < box.hi.x && box.lo.y < d.hi.y &&
                            d.lo.y < box.hi.y);
        if (live) liveBounds_.push_back(box);
        (live ? drawnRuns_ : keptRuns_).push_back(i);
    }

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    plainOverlayProgram_.use();
    plainOverlayProgram_.set("uScreen", Vec2(float(width_), float(height_)));
    overlayProgram_.use();
    overlayProgram_.set("uScreen", Vec2(float(width_), float(height_)));
    overlayProgram_.set("uTexture", 0);
    plainOverlay_ = false;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayBuffer_);

    const bool layered = !keptRuns_.empty() && keepOverlay();
    // One upload: the frame's runs, then the layer's pieces.
    const size_t quads = layered ? layerQuads_.size() : 0;
    const size_t total = vertices.size() + quads;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(Overlay::Vertex)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vertices.size() * sizeof(Overlay::Vertex)),
                    vertices.data());
    if (layered) {
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(vertices.size() * sizeof(Overlay::Vertex)),
                        GLsizeiptr(quads * sizeof(Overlay::Vertex)), layerQuads_.data());
        if (!layerDrawn_) drawLayer();
        drawOverlayRuns(belowRuns_);
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        useOverlayProgram(false);
        glBindTexture(GL_TEXTURE_2D, layerTexture_);
        glDrawArrays(GL_TRIANGLES, GLint(vertices.size()), GLsizei(quads));
        ++stats_.drawCalls;
        stats_.overlayKept = int(keptRuns_.size());
        stats_.overlayLayerPixels = layerWidth_ * layerHeight_;
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawOverlayRuns(drawnRuns_);
    } else {
        allRuns_.resize(batches.size());
        std::iota(allRuns_.begin(), allRuns_.end(), size_t(0));
        drawOverlayRuns(allRuns_);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

namespace {
// GL reads rows bottom first; pictures are top row first.
std::vector<uint8_t> readFlipped(int width, int height) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(pixels.begin() + ptrdiff_t(size_t(height - 1 - y) * row), row,
                    flipped.begin() + ptrdiff_t(size_t(y) * row));
    return flipped;
}
}  // namespace

std::vector<uint8_t> Renderer::readPixels() const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return readFlipped(width_, height_);
}

std::vector<uint8_t> Renderer::readTarget(const std::shared_ptr<Texture>& target) {
    const GpuCache::RenderTarget* t = cache_.renderTarget(target);
    if (!t) return {};
    glBindFramebuffer(GL_FRAMEBUFFER, t->framebuffer);
    auto pixels = readFlipped(t->width, t->height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

}  // namespace vantage
