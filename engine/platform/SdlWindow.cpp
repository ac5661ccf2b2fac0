/*
 * Opens an SDL window with an OpenGL or OpenGL ES context, pumps its events and presents its
 * frames. open() sets up video, window and context in that order, and undoes the earlier steps
 * when a later one fails. The object it returns owns the window and the context, and the context
 * is left current on the calling thread.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace vantage {

SdlWindow::SdlWindow(SDL_Window* window, void* context) : window_(window), context_(context) {}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // Either source is enough to ask for ES; the environment cannot turn off what the option
    // turned on.
    const bool gles = options.gles || glesFromEnvironment();
    const char* wanted = gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
    // SDL applies these attributes to what is created afterwards, so they have to come before the
    // window and the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window) {
        // The message is copied before the clean-up, which could replace SDL's last error.
        error = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no ") + wanted + " context: " + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    // A driver may hand back another API or an older version than asked for.
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy gives major * 10 + minor, so 3.3 is 33 and ES 3.0 is 30.
    const int version = epoxy_gl_version();
    // `desktop == gles` holds when the driver's API is not the wanted one. A newer version passes:
    // 46 is not below 33.
    if (desktop == gles || version < (gles ? 30 : 33)) {
        error = std::string(wanted) + " is needed, found " + (desktop ? "OpenGL " : "OpenGL ES ") +
                std::to_string(version / 10) + "." + std::to_string(version % 10);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Adaptive vsync where offered, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // Controllers are optional: a machine without their support still plays.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::info("no game controller support: ", SDL_GetError());
    auto made = std::unique_ptr<SdlWindow>(new SdlWindow(window, context));
    // Matches the creation flag, so the first setFullscreen() compares against the window's real
    // state.
    made->fullscreen_ = options.fullscreen;
    made->gles_ = gles;
    made->setKeepAwake(true);
    return made;
}

bool SdlWindow::glesFromEnvironment() {
    const char* v = std::getenv("VANTAGE_GLES");
    // Any text except exactly "0" counts as yes, so "1" and "false" both ask for ES.
    return v && *v && std::strcmp(v, "0") != 0;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // Video stays initialised until the process ends: unloading the GL driver
    // early strands allocations the driver keeps for its lifetime.
}

bool SdlWindow::pollEvents() {
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // A quit does not end the loop: the queue is still drained, and the listener hears of the
        // quit and of what follows it.
        if (event.type == SDL_QUIT) open = false;
        if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
            !event.key.repeat)
            setFullscreen(!fullscreen_);
        // F11 reaches the listener as well, after the switch has been tried.
        if (listener_) listener_(event);
    }
    return open;
}

void SdlWindow::swapBuffers() {
    SDL_GL_SwapWindow(window_);
}

int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void SdlWindow::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::error("cannot switch full screen: ", SDL_GetError());
        return;
    }
    // Changed only once SDL has agreed, so after a failure the same call tries again instead of
    // returning early.
    fullscreen_ = on;
}

// SDL keeps this setting for the whole process, not for one window.
void SdlWindow::setKeepAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace vantage
