#pragma once
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

class GameObject;

enum class Space { World, Self };

class Transform;

// Lets a system visit only the Transforms it follows that changed (moved, or
// an ancestor did) since it last looked. A watcher sits on one Transform and
// is put in its system's list once per change; the system clears `listed`
// and reads the Transform (version()) when it takes it from the list.
struct TransformWatcher {
    std::vector<TransformWatcher*>* list = nullptr;
    TransformWatcher* next = nullptr;
    Transform* on = nullptr;
    int listed = -1;  // index in *list, or -1
};

// Position, rotation and scale of a GameObject relative to its parent, with
// ordered children. World values are derived and cached.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    Transform* child(size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Child by path "a/b/c" below this transform; null when absent.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform& other) const;
    // Re-parent; keeps the world pose when `worldPositionStays`.
    void setParent(Transform* parent, bool worldPositionStays = true);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    void setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    void translate(Vec3 delta, Space space = Space::Self);
    void rotate(Vec3 eulerDegrees, Space space = Space::Self);
    void rotate(Vec3 axis, float degrees, Space space = Space::Self);
    void lookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

    const Mat4& localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 inverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }

    // Bumped on every change of this transform or an ancestor; lets systems
    // (colliders, renderers) notice moves cheaply.
    uint64_t version() const;
    // Bumped when the scale of this transform or an ancestor changes (or it
    // changes parent): scale-dependent shapes rebuild only then.
    uint64_t scaleVersion() const { return scaleVersion_; }
    // Bumped by any scale change anywhere: unchanged, no scale needs a look.
    static uint64_t anyScaleVersion();
    // Bumped whenever any transform changes parent.
    static uint64_t hierarchyVersion();
    // Engine side: forget a child that is being freed.
    void removeChildLink(Transform& child);
    // Starts (listed at once) and stops following this Transform.
    void addWatcher(TransformWatcher& w, std::vector<TransformWatcher*>& list);
    void removeWatcher(TransformWatcher& w);
    // The system took `w` off its list: the next change lists it again.
    static void unlist(TransformWatcher& w);
    // Off: changes list no watcher, for a system whose next sync looks at
    // everything anyway (physics, once a frame's steps are done), so posing
    // every bone of a crowd reads none of their watchers.
    static void setListing(bool on);
    // Marks a transform whose local place bounds how far a figure's parts
    // reach from its root (physics keeps the figure's box from that reach):
    // a change of its local position, scale or parent bumps boundsVersion().
    void setBoundsPart(bool on) { boundsPart_ = on; }
    static uint64_t boundsVersion();

private:
    void markDirty();
    void noteBounds();
    // Turns a clean transform dirty, keeping its parent's count right.
    void setDirtyFlag();
    void markScaleChanged();
    void listWatchers();
    void detachFromParent();

    // First, side by side: all a move's walk over a subtree and a version
    // check read, so each Transform they pass costs one cache line or two.
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    TransformWatcher* watchers_ = nullptr;
    uint64_t version_ = 1;  // of this transform's own last change
    // Newest change of this transform or an ancestor, as of the last recompute.
    mutable uint64_t worldVersion_ = 1;
    mutable bool dirty_ = true;
    // Every watcher is listed: a move need not look at them (they sit in
    // other objects' memory).
    bool watchersListed_ = false;
    bool boundsPart_ = false;
    // Children whose world values are computed (not dirty): a move walks
    // into the children only when some are, so parts nobody reads (a
    // figure's mesh pieces, headless) cost its bones' moves nothing.
    mutable uint32_t cleanChildren_ = 0;
    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1, 0, 0, 0};
    uint64_t scaleVersion_ = 1;
};

}  // namespace vantage
