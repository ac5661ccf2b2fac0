#pragma once
#include "engine/core/Math.h"

namespace vantage {

// Size of the drawing surface in pixels. The window keeps it current; headless
// runs see the 1920 x 1080 reference screen.
class Screen {
public:
    static int width();
    static int height();
    static Vec2 size() { return Vec2(float(width()), float(height())); }
    static void setSize(int width, int height);
};

}  // namespace vantage
