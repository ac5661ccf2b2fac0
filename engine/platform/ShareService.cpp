/*
 * Looks up the share service, falling back to one that only records, and passes text to the SDL
 * clipboard or to a list in memory.
 */
#include "engine/platform/ShareService.h"

#include <SDL.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vantage {

ShareService& ShareService::get() {
    if (!Engine::exists()) {
        // One instance serves all calls made while no engine exists; texts it records are not
        // copied to an engine's service later.
        static RecordingShare detached;
        return detached;
    }
    Services& services = Engine::current().services();
    if (ShareService* found = services.find<ShareService>()) return *found;
    auto standIn = std::make_shared<RecordingShare>();
    // Taken before the move below, which leaves standIn null.
    ShareService& ref = *standIn;
    services.provide<ShareService>(std::move(standIn));
    return ref;
}

bool ClipboardShare::share(const std::string& text) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        Log::error("share: no window, so no clipboard");
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::error("share: the clipboard refused the text: ", SDL_GetError());
        return false;
    }
    Log::info("share: text copied to the clipboard");
    return true;
}

bool RecordingShare::share(const std::string& text) {
    // A forced failure leaves the recorded list unchanged.
    if (fail) return false;
    shared.push_back(text);
    return true;
}

}  // namespace vantage
