/*
 * Maintains a tree of local poses and computes world poses only when they are read. A change marks
 * the transform and its clean descendants dirty; localToWorldMatrix later rebuilds from the parent
 * down and marks them clean. A clean transform has only clean ancestors, and cleanChildren_ counts
 * the clean children so that marking can skip subtrees already dirty. Version counters let callers
 * notice changes by comparing numbers, and watchers are put on their system's list when their
 * transform moves.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace vantage {
namespace {
// One counter serves moves and scale changes, so a later change has a higher number on whichever
// transform it falls.
uint64_t nextVersion() {
    static uint64_t counter = 1;
    return ++counter;
}
uint64_t gHierarchyVersion = 1;
uint64_t gAnyScaleVersion = 1;
uint64_t gBoundsVersion = 1;
bool gListing = true;
}  // namespace

int Transform::siblingIndex() const {
    if (!parent_) return owner_.world().rootIndex(owner_);
    const auto& c = parent_->children_;
    return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) {
        owner_.world().setRootIndex(owner_, index);
        return;
    }
    auto& c = parent_->children_;
    // Removed before clamping, so the index refers to the list without this child: in A, B, C,
    // moving A to 2 gives B, C, A, and 9 clamps to the same place.
    c.erase(std::find(c.begin(), c.end(), this));
    index = std::clamp(index, 0, int(c.size()));
    c.insert(c.begin() + index, this);
    World::structureChanged();
}

// Walks one segment at a time, so "../Arm" goes to the parent and then to its child Arm. An empty
// path gives this transform, and ".." from a root gives null. The first live child with a matching
// name is taken, with no return to a later namesake if the rest of the path fails.
Transform* Transform::find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        if (part == "..") {
            next = current->parent_;
        } else {
            for (const Transform* c : current->children_) {
                if (c->owner_.alive() && c->owner_.name() == part) {
                    next = c;
                    break;
                }
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// Counts a transform as its own child, which lets setParent refuse both itself and its descendants
// with one test.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::detachFromParent() {
    if (parent_) {
        // The old parent's count must drop while parent_ still points to it.
        if (!dirty_) --parent_->cleanChildren_;
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
        parent_ = nullptr;
    } else {
        owner_.world().removeRoot(owner_);
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world pose has to be read before the link changes, as afterwards it would be computed
    // through the new parent.
    const Vec3 wp = position();
    const Quat wr = rotation();
    const Vec3 ws = lossyScale();
    // Dirty before it moves: a clean child would need a clean parent.
    markDirty();
    detachFromParent();
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        owner_.world().addRoot(owner_);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = parent_->inverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const Vec3 ps = parent_->lossyScale();
            // World scale 6 under parent scale 2 gives local 3. An axis where the parent's scale
            // is 0 keeps the world value instead of dividing by zero.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    ++gHierarchyVersion;
    noteBounds();
    World::structureChanged();
    markDirty();
    // World scale is a product over the ancestors, so a new parent can change it for the whole
    // subtree.
    markScaleChanged();
    owner_.onParentChanged();
}

void Transform::markDirty() {
    // Renewed even when already dirty, so every change gets its own number.
    version_ = nextVersion();
    if (watchers_) listWatchers();
    // A dirty transform has only dirty descendants (a clean one needs clean
    // ancestors), and they take the new version from it when they recompute.
    // A watched one turning dirty is listed, so a dirty one is listed already.
    if (dirty_) return;
    setDirtyFlag();
    if (cleanChildren_ == 0) return;
    // Iterative walk, so deep hierarchies cannot overflow the stack; the
    // stack is kept between calls so a move allocates nothing.
    thread_local std::vector<Transform*> stack;
    // Entries from base up belong to this call, and the loop leaves anything below them alone.
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        // Only clean children are pushed, and each turns dirty here.
        for (Transform* c : t->children_) {
            // setDirtyFlag lowers this count for each child handled, so the scan stops once the
            // last clean one is done.
            if (t->cleanChildren_ == 0) break;
            if (c->dirty_) continue;
            c->setDirtyFlag();
            if (c->watchers_) c->listWatchers();
            if (c->cleanChildren_ > 0) stack.push_back(c);
        }
    }
}

// Call only on a clean transform; a second call would take it off the parent's count twice.
void Transform::setDirtyFlag() {
    dirty_ = true;
    if (parent_) --parent_->cleanChildren_;
}

// Moves made while listing is off are not listed when it is turned on again.
void Transform::setListing(bool on) {
    gListing = on;
}

void Transform::listWatchers() {
    // This flag spares repeated moves the walk over the watchers until unlist clears it.
    if (watchersListed_) return;
    if (!gListing) return;
    watchersListed_ = true;
    for (TransformWatcher* w = watchers_; w; w = w->next)
        if (w->listed < 0) {
            w->listed = int(w->list->size());
            w->list->push_back(w);
        }
}

// The watcher is itself the list node, so it must stay at its address until removeWatcher.
void Transform::addWatcher(TransformWatcher& w, std::vector<TransformWatcher*>& list) {
    w.list = &list;
    w.on = this;
    w.next = watchers_;
    watchers_ = &w;
    // Listed from the start: the system looks at it at least once.
    if (w.listed < 0) {
        w.listed = int(list.size());
        list.push_back(&w);
    }
}

void Transform::removeWatcher(TransformWatcher& w) {
    for (TransformWatcher** p = &watchers_; *p; p = &(*p)->next)
        if (*p == &w) {
            *p = w.next;
            break;
        }
    // Leaves a null instead of erasing, because the other watchers hold their own index into this
    // list. Readers of the list must skip nulls.
    if (w.listed >= 0 && w.list) (*w.list)[size_t(w.listed)] = nullptr;
    w.listed = -1;
    w.next = nullptr;
    w.list = nullptr;
    w.on = nullptr;
}

// Forgets the index without touching the list, so the list's owner drops the entry itself.
// Clearing the flag lets the next move list the watcher again.
void Transform::unlist(TransformWatcher& w) {
    w.listed = -1;
    if (w.on) w.on->watchersListed_ = false;
}

void Transform::markScaleChanged() {
    // Scale changes are rare next to moves, so the whole subtree is walked.
    const uint64_t v = nextVersion();
    gAnyScaleVersion = v;
    thread_local std::vector<Transform*> stack;
    const size_t base = stack.size();
    stack.push_back(this);
    while (stack.size() > base) {
        Transform* t = stack.back();
        stack.pop_back();
        t->scaleVersion_ = v;
        for (Transform* c : t->children_)
            stack.push_back(c);
    }
}

uint64_t Transform::anyScaleVersion() {
    return gAnyScaleVersion;
}

uint64_t Transform::hierarchyVersion() {
    return gHierarchyVersion;
}

uint64_t Transform::boundsVersion() {
    return gBoundsVersion;
}

void Transform::noteBounds() {
    if (boundsPart_) ++gBoundsVersion;
}

uint64_t Transform::version() const {
    // A dirty transform may not yet have taken over a newer version from an ancestor, so it is
    // recomputed first.
    if (dirty_) localToWorldMatrix();
    return worldVersion_;
}

void Transform::removeChildLink(Transform& child) {
    // Only a clean child was counted, so the count falls only for one.
    if (!child.dirty_ && child.parent_ == this) --cleanChildren_;
    children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
    World::structureChanged();
}

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    noteBounds();
    markDirty();
}
void Transform::setLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    noteBounds();
    markDirty();
    markScaleChanged();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // Applied right to left: scale, then rotation, then translation.
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        if (parent_) {
            // This call also brings the parent up to date, so its rotation and worldVersion_ below
            // are current.
            world_ = parent_->localToWorldMatrix() * local;
            worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
            // Own version 5 under a parent at 9 gives 9, so a parent's move shows in the child's
            // version.
            worldVersion_ = std::max(version_, parent_->worldVersion_);
            // Matches the decrement in setDirtyFlag; if the two drift apart, markDirty skips clean
            // children and they keep stale matrices.
            ++parent_->cleanChildren_;
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
            worldVersion_ = version_;
        }
        dirty_ = false;
    }
    return world_;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    return Vec3(localToWorldMatrix()[3]);
}

Quat Transform::rotation() const {
    localToWorldMatrix();
    return worldRotation_;
}

// Multiplies scales axis by axis and ignores rotations, so under a rotated, unevenly scaled parent
// it is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale_;
    return s;
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    noteBounds();
    markDirty();
}

void Transform::setRotation(Quat q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
    markDirty();
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
    // Each setter converts through the parent alone, so neither depends on the other having run.
    setPosition(p);
    setRotation(q);
}

void Transform::translate(Vec3 delta, Space space) {
    // In Self space the delta is turned by the rotation but not scaled.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
    const Quat r = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::rotate(Vec3 axis, float degrees, Space space) {
    const Quat r = angleAxis(degrees, axis);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * r);
    else
        setRotation(r * rotation());
}

void Transform::lookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 d = worldTarget - position();
    // A target this close gives no usable direction, so the rotation is kept.
    if (glm::length(d) < 1e-6f) return;
    setRotation(lookRotation(d, worldUp));
}

Vec3 Transform::transformPoint(Vec3 p) const {
    // The fourth component of 1 makes the translation apply.
    return Vec3(localToWorldMatrix() * Vec4(p, 1));
}

Vec3 Transform::inverseTransformPoint(Vec3 p) const {
    return Vec3(glm::inverse(localToWorldMatrix()) * Vec4(p, 1));
}

}  // namespace vantage
