#pragma once
#include "app/AppOptions.h"

namespace vantage::app {

// The window build: SDL2 window, OpenGL renderer, the frame loop; writes the
// last frame to --screenshot FILE when asked. Returns the exit code.
int runWindowed(const AppOptions& options);

}  // namespace vantage::app
