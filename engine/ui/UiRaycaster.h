#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vantage {

class Canvas;
class Graphic;
class GameObject;

// Finds the interface elements of its canvas under a screen point. A canvas
// without an enabled ray caster takes no pointer events. Only active, enabled
// graphics marked as raycast targets are hit.
class UiRaycaster : public Component {
    VANTAGE_COMPONENT(UiRaycaster)
public:
    struct Hit {
        GameObject* object = nullptr;
        Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;
        int sortingOrder = 0;
        int depth = 0;  // drawing order inside the canvas; higher is on top
    };

    void onEnable() override;
    void onDisable() override;
    ~UiRaycaster() override;

    // Hits of this raycaster's canvas, topmost first, appended to `out`.
    void raycast(Vec2 screen, std::vector<Hit>& out) const;
    // Every element under the point on every canvas, topmost first: by canvas
    // sorting order, then scene order, then drawing order (later siblings and
    // children over earlier ones and parents).
    static std::vector<Hit> raycastAll(Vec2 screen);
    static void raycastAll(Vec2 screen, std::vector<Hit>& out);
};

}  // namespace vantage
