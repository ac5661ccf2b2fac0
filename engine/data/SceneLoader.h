#pragma once
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace vantage {

class GameObject;
struct Prefab;

// Builds objects from scene and prefab data. Everything is built staged (no
// hooks run) and every reference resolved before anything goes live, so a bad
// file leaves nothing behind: its LoadError names file, pointer and reason.
class SceneLoader {
public:
    // Objects nested deeper than this under one root are an error.
    static constexpr int kMaxTreeDepth = 256;
    // No one load (a scene, or one prefab instance) creates more objects.
    static constexpr size_t kMaxObjects = 1'000'000;

    // Staged roots of a scene document (`{"objects": [...]}`).
    static LoadResult<std::vector<GameObject*>> buildScene(const Json& doc,
                                                           const std::string& file);
    // Staged root of a prefab.
    static LoadResult<GameObject*> buildPrefab(const Prefab& prefab);

    // Makes staged objects live: awake and onEnable run, in document order.
    static void commit(const std::vector<GameObject*>& roots);
    // Frees staged objects without running any hook.
    static void discard(const std::vector<GameObject*>& roots);
};

}  // namespace vantage
