#pragma once
#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/FrameHook.h"
#include "engine/core/Handle.h"

namespace vantage {

class Component;
class GameObject;

// Every live object of the run: the current scene's and the keep-alive ones.
class World {
public:
    World() = default;
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    GameObject* createObject(std::string name, bool staged = false);
    const std::vector<GameObject*>& roots() const { return roots_; }
    // By name or path from a root; inactive objects only when asked.
    GameObject* find(std::string_view path, bool includeInactive = false) const;
    std::vector<GameObject*> findWithTag(std::string_view tag) const;
    size_t objectCount() const { return objects_.size(); }
    const std::vector<Component*>& components() const { return components_; }

    // Destroyed at once for every Ref; memory goes at the end of the frame.
    void destroy(GameObject* object);
    void destroy(Component* component);
    void destroyAfter(GameObject* object, float seconds);
    // Destroys every object that is not kept alive; returns how many roots went.
    size_t destroySceneObjects();
    void destroyAll();
    void flushDestroyed();
    void updateDelayedDestroys();

    // Bumped when any object gains or loses a component, or any parent link
    // or order of children changes: caches of a subtree's make-up check it.
    static uint64_t structureVersion() { return structureVersion_; }
    static void structureChanged() { ++structureVersion_; }

    // Engine side.
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);
    int rootIndex(const GameObject& object) const;
    void setRootIndex(GameObject& object, int index);
    void registerComponent(Component* component);
    // The started, active and enabled components whose type overrides `hook`
    // (a FrameHook bit) are kept in lists, in creation order.
    void joinFrameHooks(Component& component);
    void leaveFrameHooks(Component& component);
    // Calls `f` on each member of the hook's list in order; members that join
    // during the pass run in it when they come later than the one running and
    // existed when it began, as a plain loop over all components would do.
    template <typename F>
    void forEachInFrameHook(FrameHook hook, F&& f);
    void queueStart(Component* component) { pendingStart_.push_back(component); }
    void runPendingStarts();

private:
    void destroyRecursive(GameObject* object);

    struct HookEntry {
        uint64_t sequence;
        Component* component;  // null once it left; dropped after the pass
    };
    struct HookList {
        std::vector<HookEntry> entries;
        size_t cursor = 0;
        bool running = false;
        bool holes = false;
    };
    HookList hookLists_[kFrameHookCount];
    uint64_t nextSequence_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> dying_;
    std::vector<std::unique_ptr<Component>> dyingComponents_;
    struct Delayed {
        Handle handle;
        double at;
    };
    std::vector<Delayed> delayed_;
    static inline uint64_t structureVersion_ = 1;
};

template <typename F>
void World::forEachInFrameHook(FrameHook hook, F&& f) {
    HookList& list = hookLists_[std::countr_zero(unsigned(hook))];
    const uint64_t limit = nextSequence_;
    list.running = true;
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        const HookEntry e = list.entries[list.cursor];
        if (e.sequence >= limit) break;
        if (e.component) f(*e.component);
    }
    list.running = false;
    if (list.holes) {
        std::erase_if(list.entries, [](const HookEntry& h) { return !h.component; });
        list.holes = false;
    }
}

}  // namespace vantage
