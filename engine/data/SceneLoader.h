#pragma once
#include <string>
#include <vector>

#include "engine/core/Registry.h"

namespace vantage {

class GameObject;
struct Prefab;

// Builds objects from scene and prefab data. Everything is built staged (no
// hooks run) and every reference resolved before anything goes live, so a bad
// file leaves nothing behind: it throws LoadError naming file, pointer, reason.
class SceneLoader {
public:
    // Reads and parses a JSON file; throws LoadError.
    static Json readJsonFile(const std::string& path);

    // Staged roots of a scene document (`{"objects": [...]}`).
    static std::vector<GameObject*> buildScene(const Json& doc, const std::string& file);
    // Staged root of a prefab.
    static GameObject* buildPrefab(const Prefab& prefab);

    // Makes staged objects live: awake and onEnable run, in document order.
    static void commit(const std::vector<GameObject*>& roots);
    // Frees staged objects without running any hook.
    static void discard(const std::vector<GameObject*>& roots);
};

}  // namespace vantage
