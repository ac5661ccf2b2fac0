/*
 * Opens one window for all the tests and gives each test a fresh engine and renderer on it, then
 * draws frames and reads their pixels back. The renderer is built on the engine and also
 * registered among its services, so teardown removes the service first, then drops the renderer,
 * then the engine. renderFrame fills the buffer that pixel reads, so a test has to draw before it
 * looks.
 */
#include "render/RenderFixture.h"

#include "app/Session.h"
#include "support/LevelOptions.h"

namespace vantage::test {

void RenderFixture::SetUpTestSuite() {
    // The window is static and shared by every suite built on this fixture, so later suites reuse
    // it; after a failed opening the next suite tries again.
    if (window_) return;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    window_ = SdlWindow::open(options, windowError_).release();
}

void RenderFixture::TearDownTestSuite() {}

// Either pointer is null when the start failed halfway. After this body the members go in reverse
// order: renderer, session with its engine, then the data folder the session was given.
ShippedLevel::~ShippedLevel() {
    if (session && renderer) session->engine().services().remove<Renderer>();
}

std::unique_ptr<ShippedLevel> RenderFixture::startShippedLevel(int level, int width, int height) {
    // The level brings its own engine.
    engine_->services().remove<Renderer>();
    // From here engine_ and renderer_ are null, so renderFrame, pixel and remakeRenderer can't be
    // used; the test draws through the returned level.
    renderer_.reset();
    engine_.reset();
    auto shipped = std::make_unique<ShippedLevel>();
    shipped->session = std::make_unique<app::Session>(
        levelOptions(level, 1, (shipped->data.path() / "data").string(), false));
    std::string error;
    if (!shipped->session->start(error)) {
        // ADD_FAILURE, because the ASSERT macros return without a value and can't be used in a
        // function that returns one.
        ADD_FAILURE() << "level " << level << " did not start: " << error;
        return nullptr;
    }
    auto renderer = std::make_shared<Renderer>(shipped->session->engine());
    if (!renderer->ready()) {
        ADD_FAILURE() << renderer->error();
        return nullptr;
    }
    shipped->session->engine().services().provide<Renderer>(renderer);
    renderer->setScreenSize(width, height);
    shipped->renderer = std::move(renderer);
    return shipped;
}

void RenderFixture::SetUp() {
    // An ES run that was asked for must not pass by skipping: with a display
    // there, a missing ES context is a fault.
    if (!window_ && SdlWindow::glesFromEnvironment() && windowError_.rfind("no display", 0) != 0)
        FAIL() << windowError_;
    // Skipping returns from SetUp before an engine exists. The test body is then not run, but
    // TearDown still is, which is why it checks engine_.
    if (!window_) GTEST_SKIP() << "no display: " << windowError_;
    ASSERT_EQ(window_->gles(), SdlWindow::glesFromEnvironment());
    engine_ = std::make_unique<Engine>();
    renderer_ = std::make_shared<Renderer>(*engine_);
    ASSERT_TRUE(renderer_->ready()) << renderer_->error();
    engine_->services().provide<Renderer>(renderer_);
    renderer_->setScreenSize(window_->drawableWidth(), window_->drawableHeight());
}

void RenderFixture::TearDown() {
    if (engine_) engine_->services().remove<Renderer>();
    renderer_.reset();
    engine_.reset();
}

void RenderFixture::remakeRenderer() {
    // Both the service's and the fixture's references go before the new renderer is built.
    engine_->services().remove<Renderer>();
    renderer_.reset();
    renderer_ = std::make_shared<Renderer>(*engine_);
    ASSERT_TRUE(renderer_->ready()) << renderer_->error();
    engine_->services().provide<Renderer>(renderer_);
    renderer_->setScreenSize(window_->drawableWidth(), window_->drawableHeight());
}

void RenderFixture::renderFrame() {
    window_->pollEvents();
    // A fixed step of a sixtieth of a second keeps the simulated time the same on fast and slow
    // machines.
    engine_->frame(1.0f / 60.0f);
    // Read before the swap, since a back buffer's contents are undefined after it.
    pixels_ = renderer_->readPixels();
    window_->swapBuffers();
}

Rgb RenderFixture::pixel(int x, int y) const {
    // Rows are stored one after another at four bytes a pixel: at width 320, pixel (2, 1) starts
    // at (320 + 2) * 4 = 1288. x and y must lie inside the frame.
    const size_t i = (size_t(y) * size_t(renderer_->width()) + size_t(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

GameObject* RenderFixture::makeCamera(Vec3 position, Vec3 euler) {
    GameObject* g = GameObject::create("Camera");
    g->setTag("MainCamera");
    g->transform().setPosition(position);
    g->transform().setEulerAngles(euler);
    g->addComponent<Camera>();
    return g;
}

GameObject* RenderFixture::makeBox(Vec3 position, Color color, Vec3 scale, int layer) {
    GameObject* g = GameObject::create("Box");
    g->transform().setPosition(position);
    g->transform().setLocalScale(scale);
    g->setLayer(layer);
    auto* r = g->addComponent<MeshRenderer>();
    r->primitive = Primitive::Box;
    // Unlit, so the box shows its plain colour whatever the lights; each box gets its own
    // material, which a test can change alone.
    r->material = unlit(color);
    return g;
}

std::shared_ptr<Material> RenderFixture::unlit(Color color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    m->lit = false;
    return m;
}

}  // namespace vantage::test
