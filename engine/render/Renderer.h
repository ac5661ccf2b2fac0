#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GpuCache.h"
#include "engine/render/OcclusionCuller.h"
#include "engine/render/Overlay.h"
#include "engine/render/OverlayLayer.h"
#include "engine/render/UiPainter.h"

namespace vantage {

class Camera;
class MeshRenderer;
class ModelRenderer;
struct RenderLook;

// Draws the world and the interface with OpenGL, in the Render phase of each
// frame. Created by the window build once a GL context is current (headless
// runs never make one); it then lives in the engine's services.
class Renderer {
public:
    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int instances = 0;
        int triangles = 0;  // of meshes, every camera
        // Things in view left out as hidden behind others, every camera.
        int occluded = 0;
        // Times the frame's work was handed to the rasteriser before its end.
        int flushes = 0;
        int overlayImages = 0;
        // Interface runs shown from the kept picture of the still interface.
        int overlayKept = 0;
        // Pixels of the texture that keeps it (only what it covers).
        int overlayLayerPixels = 0;
        // Pixels the cameras drew the world over, every camera: on the screen,
        // only where the interface lets it show.
        int64_t viewPixels = 0;
        // Pixels the rasteriser shaded in the frame before the last one
        // (depth-rejected ones too), while counting is on and the driver can.
        int64_t fragments = 0;
        // CPU time the calling thread spent in the last render(), GL calls
        // included, waits for the rasteriser not.
        double cpuMs = 0;
    };

    // Needs a current GL 3.3 (or ES 3.0) context; check `ready()`.
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool ready() const { return ready_; }
    const std::string& error() const { return error_; }
    // Size of the default framebuffer in pixels.
    void setScreenSize(int width, int height);
    // Renders every camera, then the interface. The Render hook calls it.
    void render();
    // The frame's interface; cleared after each frame.
    Overlay& overlay() { return overlay_; }

    // RGBA pixels, top row first, of the default framebuffer or of a render target.
    std::vector<uint8_t> readPixels() const;
    std::vector<uint8_t> readTarget(const std::shared_ptr<Texture>& target);
    int width() const { return width_; }
    int height() const { return height_; }
    const Stats& stats() const { return stats_; }
    // Shader programs built so far; each waits for the first frame needing it.
    int programsBuilt() const { return programsBuilt_; }
    // Counts shaded pixels into `Stats::fragments` (a frame late, so no frame
    // waits for the rasteriser); false where the driver offers no count.
    bool countFragments(bool on);
    static std::string glRendererName();
    // Leaves out what the biggest boxes in view hide (on by default); the
    // picture is the same either way.
    void setOcclusionCulling(bool on) { occlusionCulling_ = on; }
    // Hands the world's drawing to the rasteriser each time about this many
    // triangles were asked for, and after each camera; 0 never (the default
    // but on a software rasteriser). The picture is the same either way.
    // Draws flat-faced lit things that lie wholly nearer than the fog's start
    // with a shader that leaves the fog out (on by default); the picture is
    // the same either way.
    void setFogFreeNear(bool on) { fogFreeNear_ = on; }
    void setFlushTriangles(int triangles) { flushTriangles_ = std::max(triangles, 0); }
    int flushTriangles() const { return flushTriangles_; }
    // Draws the world on the screen only where the interface lets it show: in
    // a scope's opening, not under the opaque picture round it (on by
    // default); the picture is the same either way.
    void setDrawOnlyWhereSeen(bool on) { onlyWhereSeen_ = on; }

    // Extra interface drawn over the canvases (tools, tests).
    using OverlaySource = std::function<void(Overlay&)>;
    void setOverlaySource(OverlaySource source) { overlaySource_ = std::move(source); }

private:
    struct DrawItem;
    // Gathers the frame's items; true when the world's make-up changed.
    bool collect();
    // Builds the programs the gathered items and the sky need.
    void buildPrograms(const RenderLook& look);
    // Where on the screen the world can show past the interface.
    void findSeen();
    // `depthKept`: a camera after it draws over the depth it leaves.
    void drawCamera(Camera& camera, const RenderLook& look, bool depthKept);
    // Over `pieces` (triangles in device coordinates), or the whole view.
    void drawSky(const Camera& camera, const Mat4& view, const RenderLook& look,
                 const std::vector<Vec2>* pieces = nullptr);
    void drawItems(const Camera& camera, const Mat4& view, const Mat4& projection,
                   const RenderLook& look, bool sky, bool clearWhereDrawn);
    // Clears the depth under what the lists hold, and nowhere else.
    void clearDepthUnder(const Camera& camera, const Mat4& viewProjection,
                         const std::vector<uint32_t>& opaque,
                         const std::vector<uint32_t>& transparent);
    // Leaves out what the biggest boxes hide; false when there were none.
    bool cullHidden(const Camera& camera, const Mat4& viewProjection, std::vector<uint32_t>& opaque,
                    std::vector<uint32_t>& transparent);
    void drawOverlay();
    // What the still part of the interface looked like when last kept.
    struct KeptOverlay {
        std::vector<Overlay::Vertex> vertices;
        std::vector<std::pair<std::shared_ptr<Texture>, uint64_t>> textures;  // held: no reuse
        std::vector<size_t> counts;
        int width = 0, height = 0;
    };
    void drawOverlayRuns(const std::vector<size_t>& runs);
    void drawOverlayRun(size_t run);
    // Whether the kept runs are what the layer was drawn from (remembered when not).
    bool overlayStill();
    bool keepOverlay();
    bool layerTarget();
    void drawLayer();

    Engine& engine_;
    Engine::HookId hook_ = 0;
    bool ready_ = false;
    std::string error_;
    int width_ = 1, height_ = 1;
    // Mesh shader variants, as `shaders::kMeshVariants` lists them, and the
    // sky by day and by night: each built by the first frame that draws with
    // it (null, logged once, where it does not build), so a scene holds only
    // the programs it uses.
    GlProgram* meshProgram(int variant);
    GlProgram* skyProgram(bool night);
    GlProgram* program(GlProgram& program, unsigned bit, const char* vertex, const char* fragment,
                       const char* defines);
    std::array<GlProgram, 8> meshPrograms_;
    std::array<GlProgram, 2> skyPrograms_;
    // The interface's, and its variant for runs of plain colour, which reads
    // no texture.
    GlProgram overlayProgram_, plainOverlayProgram_;
    bool plainOverlay_ = false;
    void useOverlayProgram(bool plain);
    unsigned failedPrograms_ = 0;
    int programsBuilt_ = 2;  // the overlay's two, made with the renderer
    bool builtInFrame_ = false;
    GpuCache cache_;
    uint32_t skyVao_ = 0, skyBuffer_ = 0;
    std::vector<Vec2> skyPieces_;
    uint32_t instanceBuffer_ = 0, overlayVao_ = 0, overlayBuffer_ = 0;
    uint32_t whiteTexture_ = 0, magnifySampler_ = 0;
    std::vector<std::pair<MeshRenderer*, ModelRenderer*>> renderers_;
    // The world's cameras, gathered with the renderers, and this frame's
    // active ones in drawing order.
    std::vector<Camera*> cameras_, active_;
    uint64_t gathered_ = 0;
    std::vector<DrawItem> items_;
    std::vector<float> instanceData_;
    std::vector<float> distances_;
    // The mesh each item is drawn with by the current camera (its own or low detail).
    std::vector<const std::shared_ptr<Mesh>*> meshes_;
    // Radius each item covers on screen, in pixels, for the current camera.
    std::vector<float> pixels_;
    // Whether each item goes without fog for the current camera.
    std::vector<uint8_t> fogFree_;
    bool fogFreeNear_ = true;
    std::vector<uint32_t> occluders_;
    OcclusionCuller culler_;
    bool occlusionCulling_ = true;
    int flushTriangles_ = 0;
    int unflushed_ = 0;  // triangles asked for since the last flush
    void flush();
    // The screen's pixels [x0, x1) x [y0, y1) that the interface's opaque
    // pictures leave open, when one covers the rest of the screen.
    struct SeenBox {
        int x0, y0, x1, y1;
    };
    bool onlyWhereSeen_ = true;
    std::optional<SeenBox> seen_;
    // The current camera's view narrowed to the part of its viewport it draws
    // (device coordinates of that part onto the whole), and that part in
    // pixels (x, y, width, height).
    Mat4 crop_{1.0f};
    std::array<int, 4> drawn_{0, 0, 1, 1};
    Overlay overlay_;
    // The interface that stays the same from frame to frame is drawn once into
    // `layerTexture_` and shown from there: one plain copy per pixel instead of
    // every filtered, blended image over it.
    KeptOverlay lastOverlay_;
    bool layerDrawn_ = false, layerBroken_ = false;
    uint32_t layerFramebuffer_ = 0, layerTexture_ = 0;
    int layerWidth_ = 0, layerHeight_ = 0;
    OverlayLayer layer_;
    std::vector<Overlay::Vertex> layerQuads_;
    // This frame's runs: their bounds, those drawn before the layer, kept in
    // it and drawn after it.
    struct RunBounds {
        Vec2 lo, hi;
    };
    std::vector<RunBounds> runBounds_, liveBounds_;
    std::vector<size_t> belowRuns_, keptRuns_, drawnRuns_, allRuns_;
    UiPainter painter_;
    OverlaySource overlaySource_;
    Stats stats_;
    uint64_t frame_ = 0;
    // Fragment counts of the last two frames, taken in turn.
    std::array<uint32_t, 2> fragmentQueries_{};
    bool fragmentsAsked_[2] = {false, false};
    bool counting_ = false;
};

}  // namespace vantage
