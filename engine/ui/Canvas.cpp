/*
 * Lays out screen-space canvases and keeps, for each, a back-to-front list of placed graphics that
 * can be hit-tested. Enabled canvases register in a shared list, from which the active root
 * canvases are picked and sorted for each update. A layout pass refreshes the cached node list if
 * the world's structure changed, fits the root to the screen, then walks the nodes from parent to
 * child to work out rectangles and record graphics.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace vantage {
namespace {

std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}

}  // namespace

void Canvas::awake() {
    if (!getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    // Any interface wants pointer events.
    Engine::current().services().getOrCreate<EventSystem>();
}

void Canvas::onEnable() {
    auto& list = enabledCanvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::onDisable() {
    std::erase(enabledCanvases(), this);
}

Canvas::~Canvas() {
    // Erasing again is harmless if onDisable already did it, and otherwise keeps a dangling
    // pointer out of the list.
    std::erase(enabledCanvases(), this);
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = getComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->scaleFor(Input::get().screenSize());
}

Vec2 Canvas::size() const {
    return Input::get().screenSize() / scaleFactor();
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

int Canvas::rootOrder() const {
    const GameObject& root = const_cast<Transform&>(transform()).root()->gameObject();
    return gameObject().world().rootIndex(root);
}

bool Canvas::drawsBefore(const Canvas& other) const {
    if (sortingOrder != other.sortingOrder) return sortingOrder < other.sortingOrder;
    if (rootOrder() != other.rootOrder()) return rootOrder() < other.rootOrder();
    // Two canvases in one root: the one met first in the hierarchy draws first.
    std::vector<int> a, b;
    for (const Transform* t = &transform(); t->parent(); t = t->parent())
        a.insert(a.begin(), t->siblingIndex());
    for (const Transform* t = &other.transform(); t->parent(); t = t->parent())
        b.insert(b.begin(), t->siblingIndex());
    // Compares the sibling indices from the root down: {0, 2} comes before {1}, and an ancestor's
    // {0} before its descendant's {0, 2}.
    return a < b;
}

std::vector<Canvas*> Canvas::activeCanvases() {
    std::vector<Canvas*> out;
    // Nested canvases are left out because their root's layout already covers their objects.
    for (Canvas* c : enabledCanvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->drawsBefore(*b); });
    return out;
}

void Canvas::updateAll() {
    for (Canvas* c : activeCanvases())
        c->updateLayout();
}

void Canvas::updateLayout() {
    if (gathered_ != World::structureVersion()) gather();
    RectTransform* rect = nodes_.empty() ? nullptr : nodes_[0].rect;
    if (!rect) return;
    graphics_.clear();
    Rect own = rect->rect();
    if (isRootCanvas()) {
        const Vec2 screen = Input::get().screenSize();
        const Vec2 units = size();
        rect->pivot = Vec2(0.5f);
        rect->setDrivenSize(&units);
        Transform& t = transform();
        const Vec3 centre(screen / 2.0f, 0.0f);
        const float s = scaleFactor();
        // Each value is written only when it differs, so an unchanged screen leaves the transform
        // alone. A 1920 x 1080 screen puts the centre at (960, 540).
        if (t.localPosition() != centre) t.setLocalPosition(centre);
        if (t.localRotation() != Quat(1, 0, 0, 0)) t.setLocalRotation(Quat(1, 0, 0, 0));
        if (t.localScale() != Vec3(s, s, 1)) t.setLocalScale(Vec3(s, s, 1));
        // Read again because the driven size was set after the first read.
        own = rect->rect();
    }
    place(nodes_[0], own);
    // Parents come before their children, so each takes its parent's rectangle.
    nodeRects_.resize(nodes_.size());
    nodeRects_[0] = own;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const Node& n = nodes_[i];
        const Rect& parentRect = nodeRects_[size_t(n.parent)];
        // An object without a RectTransform passes this default rectangle on to its children as
        // their parent rectangle.
        Rect childRect{};
        if (n.rect) {
            n.rect->applyLayout(parentRect);
            childRect = n.rect->rectIn(parentRect);
        }
        nodeRects_[i] = childRect;
        place(n, childRect);
    }
}

// Appends the object before its children, which gives both the parent-first order the layout
// relies on and the drawing order. Its graphics form a slice of nodeGraphics_: with 5 already
// gathered, an object with 2 stores first 5, count 2.
void Canvas::addNode(const Transform& t, RectTransform* rect, int parent) {
    const auto list = t.gameObject().getComponents<Graphic>();
    nodes_.push_back({&t, rect, parent, uint32_t(nodeGraphics_.size()), uint32_t(list.size())});
    nodeGraphics_.insert(nodeGraphics_.end(), list.begin(), list.end());
    // An index, not a reference, since the recursion grows nodes_ and may move it.
    const int self = int(nodes_.size()) - 1;
    for (const Transform* child : t.children())
        addNode(*child, child->gameObject().getComponent<RectTransform>(), self);
}

void Canvas::gather() {
    gathered_ = World::structureVersion();
    nodes_.clear();
    nodeGraphics_.clear();
    addNode(transform(), getComponent<RectTransform>(), -1);
}

void Canvas::place(const Node& node, const Rect& rect) {
    if (node.graphicCount == 0) return;
    const Transform& t = *node.transform;
    const Mat4& m = t.localToWorldMatrix();
    // The third column is the element's z axis in world space. Turning about z leaves it flat;
    // tilting about x or y does not.
    const Vec3 normal(m[2]);
    const bool flat = std::abs(normal.x) < 1e-6f && std::abs(normal.y) < 1e-6f && normal.z != 0;
    for (uint32_t k = 0; k < node.graphicCount; ++k)
        graphics_.push_back(
            {Ref<Graphic>(nodeGraphics_[node.firstGraphic + k]), rect, m, t.version(), flat});
}

bool Canvas::hits(const Placed& p, Vec2 screen) {
    const Graphic* g = p.graphic.get();
    if (!g) return false;
    // The stored matrix no longer applies once the transform has moved, and a tilted element needs
    // more than the 2-D test, so both cases go to the graphic itself.
    if (!p.flat || g->transform().version() != p.version) return g->hitTest(screen);
    // Inverted here, not at layout: most frames have no touch to test.
    return p.rect.contains(Vec2(glm::inverse(p.toWorld) * Vec4(screen, 0, 1)));
}

VANTAGE_REGISTER(Canvas, [](auto& t) { t.field("sortingOrder", &Canvas::sortingOrder); })

}  // namespace vantage
