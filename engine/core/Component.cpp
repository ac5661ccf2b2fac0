/*
 * Carries a component through awake, enable, start, disable and destroy. Flags record which stages
 * have run, so the run methods can be called again without repeating a hook. Start waits in the
 * world's queue, and only a component both started and enabled joins the frame hook lists. Invokes
 * and routines are passed on to the current engine, which must exist by then.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage {

Component::~Component() = default;

const std::string& Component::typeName() const {
    return type().name;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The new flag is kept even when no hook may run now.
    if (!owner_ || !owner_->activeInHierarchy() || !alive()) return;
    if (enabled) {
        // A component that was disabled when its object became active may not have been awoken
        // yet, and awake must come before `onEnable`.
        if (!awoken_) runAwake();
        runEnable();
    } else {
        runDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy() && !destroyCalled_;
}

void Component::runAwake() {
    if (awoken_) return;
    // Set before the call, so that awake code leading back here does not run it twice.
    awoken_ = true;
    awake();
}

void Component::runEnable() {
    if (enableCalled_) return;
    enableCalled_ = true;
    onEnable();
    // Disabling and enabling before the first start can queue the component twice; `runStart`
    // ignores the second turn.
    if (!started_) owner_->world().queueStart(this);
    // Does nothing on a first enable, as start is still to come; a component that has started
    // rejoins its hooks here.
    refreshFrameHooks();
}

void Component::runStart() {
    if (started_) return;
    started_ = true;
    start();
    refreshFrameHooks();
}

void Component::runDisable() {
    if (!enableCalled_) return;
    enableCalled_ = false;
    refreshFrameHooks();
    onDisable();
}

void Component::refreshFrameHooks() {
    const bool want = started_ && enableCalled_ && !destroyCalled_ && owner_;
    // `inFrameHooks_` mirrors membership, so each join is paired with one leave however often this
    // is called.
    if (want == inFrameHooks_) return;
    inFrameHooks_ = want;
    if (want)
        owner_->world().joinFrameHooks(*this);
    else
        owner_->world().leaveFrameHooks(*this);
}

void Component::runDestroy() {
    if (destroyCalled_) return;
    // Comes before `destroyCalled_` is set, so `onDisable` runs ahead of `onDestroy`.
    runDisable();
    destroyCalled_ = true;
    refreshFrameHooks();
    // `Engine::current` aborts when there is no engine, and a component may be destroyed without
    // one.
    if (Engine::exists()) {
        Engine::current().stopRoutinesOf(*this);
        Engine::current().cancelAllInvokes(*this);
    }
    // A component that never awoke gets no `onDestroy`.
    if (awoken_) onDestroy();
    releaseHandle();
    World::structureChanged();
}

void Component::invoke(std::string_view operation, float seconds) {
    Engine::current().invoke(*this, operation, seconds);
}

void Component::invokeRepeating(std::string_view operation, float seconds, float rate) {
    Engine::current().invoke(*this, operation, seconds, rate);
}

void Component::cancelInvoke(std::string_view operation) {
    Engine::current().cancelInvoke(*this, operation);
}

void Component::cancelInvoke() {
    Engine::current().cancelAllInvokes(*this);
}

bool Component::isInvoking(std::string_view operation) const {
    return Engine::current().isInvoking(*this, operation);
}

bool Component::call(std::string_view operation) {
    return call(operation, OpArg{});
}

bool Component::call(std::string_view operation, const OpArg& arg) {
    const OperationInfo* op = type().findOperation(operation);
    if (!op) {
        Log::error("no operation '", operation, "' on ", typeName(), " of '",
                   owner_ ? owner_->name() : "?", "'");
        return false;
    }
    op->call(*this, arg);
    return true;
}

void Component::wrongClass(const TypeInfo& expected) const {
    Log::error("named call of a ", expected.name, " operation on ", typeName(), " of '",
               owner_ ? owner_->name() : "?", "'");
}

const std::string* registeredOperationName(const TypeInfo& type, const std::type_info& memberType,
                                           const void* member) {
    // The name returned points into the type's own table, so it lasts as long as that entry does.
    for (const auto& [name, op] : type.operations)
        if (op.is && op.is(memberType, member)) return &name;
    Log::error("an operation of ", type.name, " called by member is not registered");
    return nullptr;
}

uint64_t Component::startRoutine(Routine routine) {
    return Engine::current().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(uint64_t id) {
    Engine::current().stopRoutine(id);
}

void Component::stopAllRoutines() {
    Engine::current().stopRoutinesOf(*this);
}

}  // namespace vantage
