/*
 * Describes one named node of the object tree, which owns its components and holds its Transform
 * by value. Lookups test components with dynamic_cast and reach other objects through the
 * transform: down with visit, up along the parents. The object's own switch, activeSelf_, is kept
 * apart from the resulting activeInHierarchy_, which downward searches and messages obey. Pointers
 * returned by the lookups stay owned by the object.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/OperationName.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace vantage {

class Component;
class World;
struct TypeInfo;
struct OpArg;

class GameObject : public Object {
public:
    // New object in the current engine's world, active, at the root or under `parent`.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    // First active object found by name or path ("Canvas/Allcontrols/Fire").
    static GameObject* find(std::string_view path);

    GameObject(World& world, std::string name);
    // Defined in the .cpp, because deleting the owned components needs the full Component type,
    // which is only declared here.
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Path from the root, names joined by '/'.
    std::string path() const;
    GameObject* child(std::string_view path) const;

    // T needs a default constructor and must derive from Component. If the object is active, awake
    // and enable have already run when this returns, so values set through the returned pointer
    // come too late for them.
    template <typename T>
    T* addComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    // Adds a component by its registered type name; null (and a log line) when unknown.
    Component* addComponent(std::string_view typeName);

    // First live match in the order of adding. The cast also accepts types derived from T, and
    // disabled components count.
    template <typename T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isLive(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && isLive(c.get())) out.push_back(t);
        return out;
    }
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        // Returning false only keeps visit out of this object's children; siblings are still
        // visited. With children A and B and a match in A, B is still called, so the !found test
        // preserves A's result and the false return skips B's children.
        visit(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        // This object's components come first, then each child's branch in turn, depth first.
        visit(includeInactive, [&](const GameObject& g) {
            for (T* t : g.getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <typename T>
    T* getComponentInParent() const {
        // Starts at this object itself and ignores active state.
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().template getComponent<T>()) return c;
        return nullptr;
    }
    // Compares typeName() for equality instead of casting, so it can miss a derived type that the
    // template version would find.
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component that has it; none required.
    void sendMessage(std::string_view operation);
    void sendMessage(std::string_view operation, const OpArg& arg);
    // By member, for code: `sendMessage(&raycastfire::fire)` still reaches
    // every component with an operation of that name.
    template <typename C, typename F>
    requires std::is_function_v<F>
    void sendMessage(F C::*op) {
        // An operation for which operationName gives null sends nothing.
        if (const std::string* name = operationName(op)) sendMessage(*name);
    }
    // Same, on this object and all its active descendants.
    void broadcastMessage(std::string_view operation);

    // Engine side.
    void attach(std::unique_ptr<Component> component);
    void onParentChanged();
    bool staged() const { return staged_; }
    // Only stores the flag; the active state follows at the next refreshActive.
    void setStaged(bool staged) { staged_ = staged; }
    bool keepAlive() const { return keepAlive_; }
    void setKeepAlive(bool keep) { keepAlive_ = keep; }
    bool destroyed() const { return destroyed_; }
    void markDestroyed();
    void refreshActive();
    void removeDeadComponents();

private:
    // Calls f on this object before its children, and f's result says whether to go down into
    // them. Without includeInactive, an inactive object cuts off its whole branch. The child list
    // is not copied, so f must not add, remove or re-parent children.
    template <typename F>
    void visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return;
        if (!f(*this)) return;
        for (const Transform* c : transform_.children())
            c->gameObject().visit(includeInactive, f);
    }
    static bool isLive(const Component* c);
    void setActiveInHierarchy(bool active);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // Result of the last refreshActive, not computed on reading. It starts false so that the first
    // activation counts as a change and runs the hooks.
    bool activeInHierarchy_ = false;
    bool staged_ = false;
    bool keepAlive_ = false;
    bool destroyed_ = false;
    // Declared before components_, so it is destroyed after them and still exists while their
    // destructors run.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace vantage
