#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/TempDir.h"

namespace vantage::app {
class Session;
}

namespace vantage::test {

struct Rgb {
    int r, g, b;
};

// A shipped level started as the game starts it, drawn by a renderer of its
// own on the fixture's window.
struct ShippedLevel {
    ~ShippedLevel();  // takes the renderer out of the level's services first
    TempDir data;
    std::unique_ptr<app::Session> session;
    std::shared_ptr<Renderer> renderer;
};

// A small real window and a renderer over a fresh engine; skips when the
// machine has no display.
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A fresh renderer in place of the current one, on the same context.
    void remakeRenderer();
    // Lets the fixture's own engine go and starts the shipped `level` at
    // `width` x `height`; null, with the failure recorded, when it cannot start.
    std::unique_ptr<ShippedLevel> startShippedLevel(int level, int width, int height);
    // Draws one frame and reads it back.
    void renderFrame();
    // Pixel of the last frame, (0, 0) at the top-left.
    Rgb pixel(int x, int y) const;

    GameObject* makeCamera(Vec3 position, Vec3 euler = Vec3(0));
    GameObject* makeBox(Vec3 position, Color color, Vec3 scale = Vec3(1), int layer = 0);
    static std::shared_ptr<Material> unlit(Color color);

    // Never closed: closing it unloads the GL driver, whose thread-local blocks
    // LeakSanitizer still walks at exit, and that walk can crash on them.
    static inline SdlWindow* window_ = nullptr;
    static inline std::string windowError_;
    std::unique_ptr<Engine> engine_;
    std::shared_ptr<Renderer> renderer_;
    std::vector<uint8_t> pixels_;
};

}  // namespace vantage::test
