#pragma once
#include <memory>
#include <string_view>
#include <vector>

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

    // Engine side.
    void addRoot(GameObject& object);
    void removeRoot(GameObject& object);
    int rootIndex(const GameObject& object) const;
    void setRootIndex(GameObject& object, int index);
    void registerComponent(Component* component) { components_.push_back(component); }
    void queueStart(Component* component) { pendingStart_.push_back(component); }
    void runPendingStarts();

private:
    void destroyRecursive(GameObject* object);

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
};

}  // namespace vantage
