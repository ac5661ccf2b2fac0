#pragma once
#include "engine/core/Math.h"

namespace vantage {

// A half line: origin and unit direction.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
    Vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace vantage
