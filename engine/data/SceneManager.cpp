/*
 * Swaps the live scene for another one named in the build list, at once or through a queue served
 * at the end of frames. The queue's hook builds the front scene as staged objects in one call and
 * makes them live in the next; a direct load does both in one go. Both paths share the same build
 * and activate steps, so a document that fails to load leaves the current scene in place. Names
 * and indices outside the build list are refused before a scene file is read.
 */
#include "engine/data/SceneManager.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"
#include "engine/data/SceneLoader.h"

namespace vantage {

SceneManager::SceneManager() {
    hook_ = Engine::current().addHook(Phase::EndOfFrame, [this] { step(); });
    loadBuildList();
}

SceneManager::~SceneManager() {
    // The engine may already be gone when this runs, and then there is no hook left to remove.
    if (Engine::exists()) Engine::current().removeHook(hook_);
}

SceneManager& SceneManager::get() {
    return Engine::current().services().getOrCreate<SceneManager>();
}

bool SceneManager::loadBuildList() {
    const std::string file = Assets::path("scenes/build.json");
    buildList_.clear();
    try {
        const Json doc = readJsonFile(file).value();
        if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
            throw LoadError(file, "", "expected {\"scenes\": [names...]}");
        const Json& scenes = doc["scenes"];
        for (size_t i = 0; i < scenes.size(); ++i) {
            if (!scenes[i].is_string() || scenes[i].get<std::string>().empty())
                throw LoadError(file, "/scenes/" + std::to_string(i), "expected a scene name");
            buildList_.push_back(scenes[i].get<std::string>());
        }
    } catch (const LoadError& e) {
        Log::error("scene build list: ", e.what());
        // Drops the names read before the bad entry, so a failed read leaves an empty list and not
        // half of one.
        buildList_.clear();
        return false;
    }
    return true;
}

const std::string& SceneManager::sceneName(int index) const {
    // Static, because callers get a reference that must outlive this call.
    static const std::string none;
    return index >= 0 && index < int(buildList_.size()) ? buildList_[size_t(index)] : none;
}

int SceneManager::indexOf(const std::string& name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i] == name) return int(i);
    return -1;
}

AsyncOperationPtr SceneManager::loadSceneAsync(int index) {
    if (index < 0 || index >= sceneCount()) {
        auto op = std::make_shared<AsyncOperation>();
        const std::string error = "no scene at build index " + std::to_string(index);
        Log::error("scene load: ", error);
        op->complete(error);
        return op;
    }
    return loadSceneAsync(buildList_[size_t(index)]);
}

// A refused name still returns an operation, already completed with the error, so callers need no
// null check.
AsyncOperationPtr SceneManager::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncOperation>();
    if (indexOf(name) < 0) {
        const std::string error = "scene '" + name + "' is not in the build list";
        Log::error("scene load: ", error);
        op->complete(error);
        return op;
    }
    queue_.push_back({name, op, 0, {}});
    return op;
}

// Fills staged only on success. The objects are not live yet, and the caller has to pass them on
// to activate.
LoadResult<void> SceneManager::build(const std::string& name, std::vector<GameObject*>& staged) {
    staged.clear();
    const std::string file = Assets::path("scenes/" + name + ".json");
    auto doc = readJsonFile(file);
    if (!doc) return doc.error();
    auto roots = SceneLoader::buildScene(*doc, file);
    if (!roots) return roots.error();
    staged = std::move(*roots);
    return {};
}

void SceneManager::activate(const std::string& name, const std::vector<GameObject*>& staged) {
    World& world = Engine::current().world();
    world.destroySceneObjects();
    const int index = indexOf(name);
    // Iterates over a copy so that a callback may add or remove listeners. One removed during the
    // loop is still called this time.
    const auto starting = startingListeners_;
    for (const auto& [id, cb] : starting)
        cb(index, name);
    SceneLoader::commit(staged);
    // Set after commit, so starting listeners and the hooks run by commit still read the previous
    // scene's name.
    activeName_ = name;
    Log::info("scene loaded: ", name);
    const auto listeners = listeners_;
    for (const auto& [id, cb] : listeners)
        cb(index, name);
    // The scene is built: a prefab tree nothing holds to spawn from later
    // (the city's pieces, the interface, characters made at load) goes; one
    // asked for by name again is read again.
    Assets::releaseUnshared<Prefab>();
}

LoadResult<void> SceneManager::loadScene(const std::string& name) {
    if (indexOf(name) < 0)
        return LoadError(Assets::path("scenes/build.json"), "",
                         "scene '" + name + "' is not in the build list");
    std::vector<GameObject*> staged;
    auto built = build(name, staged);
    if (!built) return built;
    activate(name, staged);
    return {};
}

// Does one stage of the front load per call. With A and B queued, four calls build A, activate A,
// build B and activate B.
void SceneManager::step() {
    if (queue_.empty()) return;
    Pending& p = queue_.front();
    if (p.stage == 0) {
        const auto built = build(p.name, p.staged);
        if (!built) {
            Log::error("scene load failed, staying on '", activeName_, "': ", built.error().what());
            // Copied because p refers into the queue and dangles after pop_front.
            auto op = p.op;
            queue_.pop_front();
            op->complete(built.error().what());
            return;
        }
        p.stage = 1;
        p.op->setProgress(0.9f);
        return;
    }
    // Taken off the queue before activation, so hooks and listeners that ask for another scene
    // work on a queue without this entry.
    Pending done = std::move(p);
    queue_.pop_front();
    activate(done.name, done.staged);
    done.op->complete();
}

uint64_t SceneManager::addSceneLoadedListener(LoadedCallback cb) {
    // Both listener lists draw ids from one counter, which lets a single remove function search
    // both.
    const uint64_t id = nextListener_++;
    listeners_.emplace_back(id, std::move(cb));
    return id;
}

uint64_t SceneManager::addSceneStartingListener(LoadedCallback cb) {
    const uint64_t id = nextListener_++;
    startingListeners_.emplace_back(id, std::move(cb));
    return id;
}

void SceneManager::removeSceneLoadedListener(uint64_t id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
    std::erase_if(startingListeners_, [id](const auto& l) { return l.first == id; });
}

}  // namespace vantage
