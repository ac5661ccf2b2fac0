#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/ComponentAccess.h"
#include "engine/core/FrameHook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/OperationName.h"

namespace vantage {

class Collider;
struct Collision;
struct TypeInfo;
class Routine;
struct OpArg;

// Base of every behaviour. Hooks run only while the object is active in the
// hierarchy and the component enabled; `awake` runs once when the object is
// first active, `start` once before the first update.
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // This component's registry entry (see VANTAGE_COMPONENT).
    const TypeInfo& type() const { return componentType(); }
    const std::string& typeName() const;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Active object and enabled component: hooks may run.
    bool isActiveAndEnabled() const;

    template <typename T>
    T* getComponent() const {
        return owner_->getComponent<T>();
    }

    // Named operations on scaled time; they stand still while the time scale is 0.
    void invoke(std::string_view operation, float seconds);
    void invokeRepeating(std::string_view operation, float seconds, float rate);
    void cancelInvoke(std::string_view operation);
    void cancelInvoke();
    bool isInvoking(std::string_view operation) const;
    // Calls one of this component's registered operations now; false if unknown.
    bool call(std::string_view operation);
    bool call(std::string_view operation, const OpArg& arg);

    // The same by member, for code: `invoke(&UIcontrol::Settarget, 1.0f)`,
    // `cancelInvoke(&AIproperties::Runaway)`. Called on a component that is
    // not of the member's class, they do nothing but an error line.
    template <typename C, typename F>
    requires std::is_function_v<F>
    void invoke(F C::*op, float seconds) {
        if (const std::string* name = nameOf(op)) invoke(*name, seconds);
    }
    template <typename C, typename F>
    requires std::is_function_v<F>
    void invokeRepeating(F C::*op, float seconds, float rate) {
        if (const std::string* name = nameOf(op)) invokeRepeating(*name, seconds, rate);
    }
    template <typename C, typename F>
    requires std::is_function_v<F>
    void cancelInvoke(F C::*op) {
        if (const std::string* name = nameOf(op)) cancelInvoke(*name);
    }
    template <typename C, typename F>
    requires std::is_function_v<F>
    bool isInvoking(F C::*op) const {
        const std::string* name = nameOf(op);
        return name && isInvoking(*name);
    }

    // Routines run until their object is deactivated or destroyed.
    uint64_t startRoutine(Routine routine);
    void stopRoutine(uint64_t id);
    void stopAllRoutines();

    // Engine side.
    void bind(GameObject* owner) { owner_ = owner; }
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    void runAwake();
    void runStart();
    void runEnable();
    void runDisable();
    void runDestroy();
    bool enabledCalled() const { return enableCalled_; }
    // Has ever had an invoke scheduled: the others skip the scan of pending
    // invokes when they go, which made tearing down many characters quadratic.
    bool everInvoked() const { return everInvoked_; }
    void noteInvoked() { everInvoked_ = true; }
    // Order of creation in the world, which is the order hooks run in.
    uint64_t sequence() const { return sequence_; }
    void setSequence(uint64_t s) { sequence_ = s; }

private:
    virtual const TypeInfo& componentType() const = 0;

    template <typename C, typename F>
    const std::string* nameOf(F C::*op) const {
        if (!dynamic_cast<const C*>(this)) {
            wrongClass(ComponentAccess::registered<C>());
            return nullptr;
        }
        return operationName(op);
    }
    void wrongClass(const TypeInfo& expected) const;

    // Joins or leaves the world's hook lists as start, enable and destroy change.
    void refreshFrameHooks();

    uint64_t sequence_ = 0;
    bool inFrameHooks_ = false;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool everInvoked_ = false;
    bool enableCalled_ = false;
    bool destroyCalled_ = false;
};

// The frame hooks `T` overrides. A hook reached through T that is still
// Component's own is not overridden; one T hides (a private override) is.
template <typename T>
constexpr uint8_t overriddenFrameHooks() {
    using Own = void (Component::*)();
    constexpr bool fixedKept = requires {
        requires std::is_same_v<decltype(&T::fixedUpdate), Own>;
    };
    constexpr bool updateKept = requires {
        requires std::is_same_v<decltype(&T::update), Own>;
    };
    constexpr bool lateKept = requires {
        requires std::is_same_v<decltype(&T::lateUpdate), Own>;
    };
    return uint8_t((fixedKept ? 0 : kFixedUpdateHook) | (updateKept ? 0 : kUpdateHook) |
                   (lateKept ? 0 : kLateUpdateHook));
}

}  // namespace vantage

// Inside a component class, anywhere in its body: ties it to its registry
// entry (VANTAGE_REGISTER beside it). It leaves the access of what follows as
// it was.
#define VANTAGE_COMPONENT(Type)                                                         \
    friend struct ::vantage::ComponentAccess;                                           \
    using VantageComponentSelf = Type;                                                  \
    static const ::vantage::TypeInfo& vantageRegisteredType();                          \
    const ::vantage::TypeInfo& componentType() const override {                         \
        static_assert(std::is_same_v<Type, std::remove_cvref_t<decltype(*this)>>,       \
                      "VANTAGE_COMPONENT(" #Type ") must name the class it stands in"); \
        return vantageRegisteredType();                                                 \
    }
