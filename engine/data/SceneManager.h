#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Engine.h"
#include "engine/core/LoadError.h"

namespace vantage {

// One scene at a time, by build index or name (assets/scenes/build.json).
// Loading a scene frees every object that is not kept alive; a scene whose
// data is bad is not loaded at all and the current one stays.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    static SceneManager& get();

    // Reads the build list; false (with a log line) when it is missing or bad.
    bool loadBuildList();
    int sceneCount() const { return int(buildList_.size()); }
    const std::string& sceneName(int index) const;
    int indexOf(const std::string& name) const;

    // Queued; the scene goes live at the end of a later frame.
    AsyncOperationPtr loadSceneAsync(const std::string& name);
    AsyncOperationPtr loadSceneAsync(int index);
    // Loads now (outside a frame).
    LoadResult<void> loadScene(const std::string& name);
    bool loading() const { return !queue_.empty(); }

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return indexOf(activeName_); }

    using LoadedCallback = std::function<void(int index, const std::string& name)>;
    uint64_t addSceneLoadedListener(LoadedCallback cb);
    void removeSceneLoadedListener(uint64_t id);
    // Told the scene's name after the old scene is gone and before the new
    // one's objects go live (before any of their hooks run).
    uint64_t addSceneStartingListener(LoadedCallback cb);

private:
    struct Pending {
        std::string name;
        AsyncOperationPtr op;
        int stage = 0;
        std::vector<GameObject*> staged;
    };
    void step();
    LoadResult<void> build(const std::string& name, std::vector<GameObject*>& staged);
    void activate(const std::string& name, const std::vector<GameObject*>& staged);

    std::vector<std::string> buildList_;
    std::string activeName_;
    std::deque<Pending> queue_;
    std::vector<std::pair<uint64_t, LoadedCallback>> listeners_;
    std::vector<std::pair<uint64_t, LoadedCallback>> startingListeners_;
    uint64_t nextListener_ = 1;
    Engine::HookId hook_ = 0;
};

}  // namespace vantage
