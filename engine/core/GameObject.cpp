/*
 * Gives each object its effective active state and drives its components' hooks from it.
 * setActive, create and a parent change lead to refreshActive, which works out the wanted state
 * and hands a difference to setActiveInHierarchy; that runs the object's own component hooks first
 * and then refreshes its children. Components join through attach, which wakes them at once if the
 * object is active. Dead components stay in the list until removeDeadComponents, so most loops
 * here test alive().
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage {

GameObject* GameObject::create(std::string name, Transform* parent) {
    GameObject* g = Engine::current().world().createObject(std::move(name));
    if (parent) g->transform().setParent(parent, false);
    // A new object starts with activeInHierarchy_ false, so the state is worked out once it has
    // its parent. If nothing differs, no hooks run.
    g->refreshActive();
    return g;
}

GameObject* GameObject::find(std::string_view path) {
    return Engine::current().world().find(path);
}

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::error("layer ", layer, " out of range 0-31 on '", name_, "'");
        return;
    }
    layer_ = layer;
}

bool GameObject::isLive(const Component* c) {
    return c->alive();
}

std::string GameObject::path() const {
    std::string p = name_;
    // Walks up and prepends, so the text grows as "Fire", "Allcontrols/Fire",
    // "Canvas/Allcontrols/Fire".
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        p = t->gameObject().name() + "/" + p;
    return p;
}

GameObject* GameObject::child(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->gameObject() : nullptr;
}

void GameObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

// Reads the parent's stored state rather than climbing to the root, so a parent must be updated
// before its children. Example: with activeSelf_ true under an inactive parent, want is false;
// when the parent turns on, it calls this again and want becomes true.
void GameObject::refreshActive() {
    const Transform* p = transform_.parent();
    const bool parentActive = !p || p->gameObject().activeInHierarchy();
    const bool want = activeSelf_ && parentActive && !staged_ && !destroyed_;
    if (want != activeInHierarchy_) setActiveInHierarchy(want);
}

void GameObject::setActiveInHierarchy(bool active) {
    // Set before any hook runs, so a hook that switches the object off again is seen by the loop
    // conditions below.
    activeInHierarchy_ = active;
    if (active) {
        // Index loop: awake may add components.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            if (!c->alive()) continue;
            if (!c->awoken()) c->runAwake();
            // Awake may have switched the object off, disabled the component or destroyed it, so
            // all three are tested again.
            if (activeInHierarchy_ && c->enabled() && c->alive()) c->runEnable();
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            c->runDisable();
            if (Engine::exists()) Engine::current().stopRoutinesOf(*c);
        }
    }
    // Children follow; copy the list because hooks may re-parent. Small lists
    // are copied on the stack: pooled effects switch on and off all the time.
    const std::vector<Transform*>& children = transform_.children();
    constexpr size_t kOnStack = 16;
    if (children.size() <= kOnStack) {
        std::array<Transform*, kOnStack> kids;
        // children is a live reference that hooks can change; n and kids are fixed before the
        // first hook. Sixteen children still fit here, seventeen take the vector below.
        const size_t n = children.size();
        std::copy(children.begin(), children.end(), kids.begin());
        for (size_t i = 0; i < n; ++i)
            kids[i]->gameObject().refreshActive();
        return;
    }
    const std::vector<Transform*> kids = children;
    for (Transform* t : kids)
        t->gameObject().refreshActive();
}

void GameObject::onParentChanged() {
    refreshActive();
}

// Binding, storing and registering come before the hooks, so awake code can already find the
// component on its object. On an inactive object no hook runs yet; the first activation wakes it
// through the awoken() test.
void GameObject::attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->bind(this);
    components_.push_back(std::move(component));
    World::structureChanged();
    world_.registerComponent(c);
    if (activeInHierarchy_) {
        c->runAwake();
        if (activeInHierarchy_ && c->enabled() && c->alive()) c->runEnable();
    }
}

Component* GameObject::addComponent(std::string_view typeName) {
    const TypeInfo* info = Registry::find(typeName);
    // A registered type without a factory is reported as unknown too.
    if (!info || !info->factory) {
        Log::error("unknown component type '", typeName, "' added to '", name_, "'");
        return nullptr;
    }
    auto c = info->factory();
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->alive() && c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::sendMessage(std::string_view operation) {
    sendMessage(operation, OpArg{});
}

void GameObject::sendMessage(std::string_view operation, const OpArg& arg) {
    if (!activeInHierarchy_) return;
    // The size is read anew on each pass, so a component added by an operation gets the message as
    // well.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (!c->alive()) continue;
        if (const OperationInfo* op = c->type().findOperation(operation)) op->call(*c, arg);
    }
}

void GameObject::broadcastMessage(std::string_view operation) {
    if (!activeInHierarchy_) return;
    sendMessage(operation);
    // Copied after this object's own operations, so children they add are included. An inactive
    // child ends the broadcast for its whole branch.
    const std::vector<Transform*> kids = transform_.children();
    for (Transform* t : kids)
        t->gameObject().broadcastMessage(operation);
}

// Releasing the handle makes alive() false while the memory remains. No hooks run here; a later
// refreshActive finds want false and disables the components if the object was active.
void GameObject::markDestroyed() {
    destroyed_ = true;
    releaseHandle();
}

// Frees components and shifts the rest down, so it must not run while a loop is indexing
// components_.
void GameObject::removeDeadComponents() {
    std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return !c->alive(); });
}

}  // namespace vantage
