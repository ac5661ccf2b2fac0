#pragma once
#include <string>

namespace vantage {

struct WindowOptions {
    std::string title = "Vantage";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;
    bool vsync = true;
    // An OpenGL ES 3.0 context (the phones' API) instead of desktop GL 3.3
    // core; the environment variable VANTAGE_GLES=1 asks for it too.
    bool gles = false;
};

// The game's window with its GL context. The app pumps it once per frame.
class Window {
public:
    virtual ~Window() = default;

    // Handles pending window events; false once the user asked to close.
    virtual bool pollEvents() = 0;
    virtual void swapBuffers() = 0;
    // Size of the drawing surface in pixels (differs from the window size on HiDPI).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    virtual void setFullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void setKeepAwake(bool on) = 0;
};

}  // namespace vantage
