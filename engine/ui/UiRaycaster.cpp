/*
 * Keeps a process-wide list of enabled raycasters and turns a screen point into an ordered list of
 * hits. The static raycastAll picks the raycasters on root canvases, sorts them topmost first and
 * lets each append its own hits through raycast.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace vantage {
namespace {

std::vector<UiRaycaster*>& enabledRaycasters() {
    static std::vector<UiRaycaster*> list;
    return list;
}

}  // namespace

void UiRaycaster::onEnable() {
    auto& list = enabledRaycasters();
    // A second entry would make raycastAll report the same hits twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void UiRaycaster::onDisable() {
    std::erase(enabledRaycasters(), this);
}

UiRaycaster::~UiRaycaster() {
    // The list holds raw pointers, so an entry must not outlive its object, whether or not
    // onDisable ran.
    std::erase(enabledRaycasters(), this);
}

void UiRaycaster::raycast(Vec2 screen, std::vector<Hit>& out) const {
    const Canvas* canvas = getComponent<Canvas>();
    if (!canvas || !canvas->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    const auto& graphics = canvas->graphics();
    // Back to front in the list; walk it from the top.
    for (size_t i = graphics.size(); i-- > 0;) {
        Graphic* g = graphics[i].graphic.get();
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled() ||
            !Canvas::hits(graphics[i], screen))
            continue;
        // The depth is the list index: of three graphics the top one has depth 2 and is appended
        // first.
        out.push_back({&g->gameObject(), g, canvas, canvas->sortingOrder, int(i)});
    }
}

void UiRaycaster::raycastAll(Vec2 screen, std::vector<Hit>& out) {
    out.clear();
    std::vector<UiRaycaster*> casters;
    for (UiRaycaster* r : enabledRaycasters())
        if (const Canvas* c = r->getComponent<Canvas>();
            c && r->isActiveAndEnabled() && c->isActiveAndEnabled() && c->isRootCanvas())
            casters.push_back(r);
    // Topmost canvas first.
    std::stable_sort(casters.begin(), casters.end(), [](UiRaycaster* a, UiRaycaster* b) {
        // Swapped on purpose: a goes first when b draws before it, which puts the topmost canvas
        // in front.
        return b->getComponent<Canvas>()->drawsBefore(*a->getComponent<Canvas>());
    });
    for (const UiRaycaster* r : casters)
        r->raycast(screen, out);
}

std::vector<UiRaycaster::Hit> UiRaycaster::raycastAll(Vec2 screen) {
    std::vector<Hit> out;
    raycastAll(screen, out);
    return out;
}

VANTAGE_REGISTER(UiRaycaster, [](auto&) {})

}  // namespace vantage
