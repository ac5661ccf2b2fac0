#pragma once
#include <optional>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace vantage {

// The input system's view of an SDL event: keys, mouse, fingers, focus and
// size. Fingers arrive normalised (0-1 from the top-left); the mouse events
// SDL synthesises from touches are dropped so a touch counts once.
std::optional<InputEvent> inputEventFromSdl(const SDL_Event& event);
Key keyFromSdlScancode(int scancode);

}  // namespace vantage
