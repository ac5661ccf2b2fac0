#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/OpArg.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Services.h"
#include "engine/core/World.h"

namespace vantage {

class Component;

// Frame order, each step once per frame unless noted:
//   Input -> fixed steps (fixedUpdate, FixedStep hooks: physics, its events)
//   -> update -> due named calls -> routines -> lateUpdate -> Animation
//   -> Tween -> Audio -> Render -> EndOfFrame (destroyed objects freed).
enum class Phase { Input, FixedStep, Animation, Tween, Audio, Render, EndOfFrame, Count };

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; tests make one per case.
    static Engine& current();
    static bool exists();

    World& world() { return world_; }
    Services& services() { return services_; }

    // Runs one frame of `realDelta` seconds of wall time.
    void frame(float realDelta);
    void runFrames(int count, float delta = 1.0f / 60.0f);
    // Scaled time not yet taken by a fixed step; part of a recorded run's clock.
    double fixedAccumulator() const { return fixedAccumulator_; }
    void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }

    using HookId = uint64_t;
    HookId addHook(Phase phase, std::function<void()> fn, int order = 0);
    void removeHook(HookId id);

    // Named calls.
    void invoke(Component& target, std::string_view operation, float seconds, float repeat = -1);
    void cancelInvoke(const Component& target, std::string_view operation);
    void cancelAllInvokes(const Component& target);
    bool isInvoking(const Component& target, std::string_view operation) const;
    size_t pendingInvokes() const { return invokes_.size(); }

    // Routines.
    uint64_t startRoutine(Component& owner, Routine routine);
    void stopRoutine(uint64_t id);
    void stopRoutinesOf(const Component& owner);
    size_t activeRoutines() const { return routines_.size(); }

private:
    void runInvokes();
    void runRoutines();
    void runHooks(Phase phase);

    World world_;
    Services services_;
    double fixedAccumulator_ = 0;

    struct Hook {
        HookId id;
        int order;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_[size_t(Phase::Count)];
    HookId nextHook_ = 1;

    struct Invoke {
        Ref<Component> target;
        std::string operation;
        double due;
        float repeat;
        uint64_t seq;
        bool cancelled;
    };
    std::vector<Invoke> invokes_;
    uint64_t invokeSeq_ = 0;

    struct RoutineEntry {
        uint64_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerPtr;
        bool stop;
    };
    std::vector<RoutineEntry> routines_;
    uint64_t nextRoutine_ = 1;
    uint64_t runningRoutine_ = 0;
};

}  // namespace vantage
