#pragma once
#include "engine/core/Component.h"

namespace vantage {

// Marks the static colliders of this object and its children as ground that
// agents may walk on. Other static colliders are obstacles. A scene without
// any marker bakes all static geometry by slope alone.
class NavWalkable : public Component {
    VANTAGE_COMPONENT(NavWalkable)
};

}  // namespace vantage
