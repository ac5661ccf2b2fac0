#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace vantage {

// The interface pictures the game draws itself instead of shipping artwork:
// crosshair, scope, joystick, button and panel faces, health bar, star, lock,
// coin and plain white. Made at high resolution with smooth edges on first use.
class Sprites {
public:
    struct Generated {
        std::shared_ptr<Texture> texture;
        Vec4 border{0.0f};  // nine-slice borders in pixels (left, bottom, right, top)
    };

    // Null texture for a name that is not one of ours.
    static Generated generate(const std::string& name);
    static const std::vector<std::string>& names();
    static bool has(const std::string& name);
    // Nine-slice borders of a generated sprite (zero for whole pictures).
    static Vec4 border(const std::string& name);
};

}  // namespace vantage
