#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Window.h"

struct SDL_Window;
union SDL_Event;

namespace vantage {

// An SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context (through
// libepoxy).
// F11 toggles full screen; every other event also goes to the listener.
class SdlWindow : public Window {
public:
    // Null with `error` set when there is no display or no suitable GL.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow() override;

    bool pollEvents() override;
    void swapBuffers() override;
    int drawableWidth() const override;
    int drawableHeight() const override;
    void setFullscreen(bool on) override;
    bool fullscreen() const override { return fullscreen_; }
    void setKeepAwake(bool on) override;
    bool gles() const { return gles_; }

    // True when the environment asks for an ES context (VANTAGE_GLES set and not "0").
    static bool glesFromEnvironment();

    using Listener = std::function<void(const SDL_Event&)>;
    void setListener(Listener listener) { listener_ = std::move(listener); }

private:
    SdlWindow(SDL_Window* window, void* context);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool gles_ = false;
    Listener listener_;
};

}  // namespace vantage
