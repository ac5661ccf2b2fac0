#pragma once
#include <string_view>

#include "engine/core/Registry.h"

namespace vantage {

// Easing curves: map progress t in [0, 1] to eased progress (0 -> 0, 1 -> 1;
// spring and easeOutBack overshoot on the way).
enum class Ease { Linear, Spring, EaseOutBack, EaseInOutSine, EaseOutQuad };

// How a tween goes on after reaching its end.
enum class LoopType { None, Loop, PingPong };

float ease(Ease curve, float t);

// Names as the tween parameters spell them ("linear", "spring", "easeOutBack"...),
// case-insensitive; false for an unknown name.
bool easeFromName(std::string_view name, Ease& out);
bool loopTypeFromName(std::string_view name, LoopType& out);

}  // namespace vantage

VANTAGE_ENUM_NAMES(vantage::Ease, "linear", "spring", "easeOutBack", "easeInOutSine", "easeOutQuad")
VANTAGE_ENUM_NAMES(vantage::LoopType, "none", "loop", "pingPong")
