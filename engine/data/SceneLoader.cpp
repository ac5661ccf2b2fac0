/*
 * Builds trees of GameObjects from JSON scenes and prefabs. One Builder serves one load: it walks
 * the entries recursively, creates each object staged and records it, while a FieldReader tracks
 * the place in the file for error messages. A bad entry throws a LoadError from any depth; the
 * public build functions catch it, discard everything recorded and return it as a result. Work the
 * reader has deferred runs once the tree it refers to is complete. What a build returns is still
 * staged, and commit must be called to make it live.
 */
#include "engine/data/SceneLoader.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Prefab.h"

namespace vantage {
namespace {

// The outermost prefab has depth 0 and the test is depth > 16, so 17 prefabs inside one another
// are accepted and the 18th is refused.
constexpr int kMaxPrefabDepth = 16;

GameObject* findUnder(GameObject* root, std::string_view path) {
    if (path.empty() || path == ".") return root;
    if (path.substr(0, 2) == "./") path.remove_prefix(2);
    Transform* t = root->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

class Builder {
public:
    explicit Builder(World& world) : world_(world) {}

    // Every object of this load in order of creation, those of nested prefabs included, so parents
    // come before their children. One discard of this list undoes the whole load.
    std::vector<GameObject*> created;

    // `depth` counts prefabs inside prefabs, `level` objects above this one.
    GameObject* buildEntry(const Json& e, Transform* parent, FieldReader& r, int depth, int level) {
        if (!e.is_object()) r.fail("expected an object entry");
        // Levels start at 0, so kMaxTreeDepth levels fit. This also bounds the recursion, as each
        // level of children is a nested call.
        if (level >= SceneLoader::kMaxTreeDepth)
            r.fail("objects nested deeper than " + std::to_string(SceneLoader::kMaxTreeDepth) +
                   " levels");
        if (e.contains("prefab")) return buildInstance(e, parent, r, depth, level);
        static const char* const kKeys[] = {"name",      "tag",       "layer",      "active",
                                            "keepAlive", "transform", "components", "children"};
        checkKeys(e, r, kKeys);
        GameObject* g = newObject(e, parent, r);
        applyCommon(*g, e, r, parent != nullptr);
        if (e.contains("components")) addComponents(*g, e["components"], r);
        if (e.contains("children")) buildChildren(*g, e["children"], r, depth, level);
        return g;
    }

    GameObject* buildPrefabRoot(const Prefab& prefab, int depth, int level) {
        if (depth > kMaxPrefabDepth)
            throw LoadError(prefab.file, "",
                            "prefabs nested too deeply (a prefab contains itself?)");
        // A prefab gets a reader of its own: errors name the prefab's file instead of the file
        // that uses it, and object paths start at the prefab's root.
        FieldReader pr;
        pr.file = prefab.file;
        GameObject* root = nullptr;
        // Holds root by reference because it is still null here. It is set when buildEntry
        // returns, so nothing may be resolved before runDeferred below.
        pr.resolveObject = [&root](std::string_view path) { return findUnder(root, path); };
        if (prefab.root.contains("keepAlive")) {
            FieldReader::Scope s(pr, "keepAlive");
            pr.fail("a prefab cannot be kept alive; mark its instance instead");
        }
        root = buildEntry(prefab.root, nullptr, pr, depth + 1, level);
        // Runs before buildInstance applies its overrides, so paths written in the prefab are
        // looked up under the names the prefab itself gives, even if an instance renames those
        // objects.
        pr.runDeferred();
        return root;
    }

private:
    [[noreturn]] static void failTooMany(FieldReader& r) {
        r.fail("this load would create more than " + std::to_string(SceneLoader::kMaxObjects) +
               " objects");
    }

    // Objects an entry creates, prefab instances included, counted from the
    // data before anything is built so that a fan-out of prefabs is refused
    // at once. Counts stop growing past the cap.
    size_t countEntry(const Json& e, int depth) {
        if (!e.is_object() || depth > kMaxPrefabDepth) return 0;
        // An instance counts as its prefab's objects, since the prefab's root is the instance's
        // root: a prefab of 5 objects used with 2 extra children gives 5 + 2 = 7. A prefab that
        // cannot be loaded counts 0 and is reported by buildInstance.
        size_t n = 1;
        if (e.contains("prefab") && e["prefab"].is_string()) {
            const auto prefab = Assets::load<Prefab>(e["prefab"].get<std::string>());
            n = prefab && *prefab ? countPrefab(**prefab, depth + 1) : 0;
        }
        if (e.contains("children") && e["children"].is_array())
            for (const Json& c : e["children"]) {
                n += countEntry(c, depth);
                if (n > SceneLoader::kMaxObjects) break;
            }
        return n;
    }
    size_t countPrefab(const Prefab& prefab, int depth) {
        // Remembered by name for this load, so a hundred instances of one prefab do not walk its
        // data a hundred times.
        if (auto it = counted_.find(prefab.name); it != counted_.end()) return it->second;
        const size_t n = countEntry(prefab.root, depth);
        counted_[prefab.name] = n;
        return n;
    }

    template <size_t N>
    static void checkKeys(const Json& e, FieldReader& r, const char* const (&keys)[N]) {
        // An unknown key is an error, so a misspelt one is reported instead of having no effect.
        for (const auto& [k, v] : e.items()) {
            bool known = false;
            for (const char* key : keys)
                known = known || k == key;
            if (!known) {
                FieldReader::Scope s(r, k);
                r.fail("unknown key '" + k + "'");
            }
        }
    }

    GameObject* newObject(const Json& e, Transform* parent, FieldReader& r) {
        std::string name = "GameObject";
        if (e.contains("name")) {
            FieldReader::Scope s(r, "name");
            FieldCodec<std::string>::read(name, e["name"], r);
        }
        // Tested for each object, since the count in buildInstance looks only at prefabs and not
        // at the plain entries around them. The object is recorded right after its creation so
        // that a failure further on can still discard it.
        if (created.size() >= SceneLoader::kMaxObjects) failTooMany(r);
        GameObject* g = world_.createObject(std::move(name), true);
        created.push_back(g);
        if (parent) g->transform().setParent(parent, false);
        return g;
    }

    // Touches only what the entry mentions. That lets fresh objects, prefab instances and
    // overrides share it: an instance that gives only a tag keeps the prefab's name, layer and
    // active state.
    void applyCommon(GameObject& g, const Json& e, FieldReader& r, bool hasParent) {
        if (e.contains("name")) {
            FieldReader::Scope s(r, "name");
            std::string name;
            FieldCodec<std::string>::read(name, e["name"], r);
            g.setName(name);
        }
        if (e.contains("tag")) {
            FieldReader::Scope s(r, "tag");
            std::string tag;
            FieldCodec<std::string>::read(tag, e["tag"], r);
            g.setTag(tag);
        }
        if (e.contains("layer")) {
            FieldReader::Scope s(r, "layer");
            int layer = 0;
            FieldCodec<int>::read(layer, e["layer"], r);
            if (layer < 0 || layer > 31) r.fail("layer must be 0-31");
            g.setLayer(layer);
        }
        if (e.contains("active")) {
            FieldReader::Scope s(r, "active");
            bool active = true;
            FieldCodec<bool>::read(active, e["active"], r);
            g.setActive(active);
        }
        if (e.contains("keepAlive")) {
            FieldReader::Scope s(r, "keepAlive");
            bool keep = false;
            FieldCodec<bool>::read(keep, e["keepAlive"], r);
            if (keep && hasParent) r.fail("only root objects can be kept alive");
            g.setKeepAlive(keep);
        }
        if (e.contains("transform")) readTransform(g.transform(), e["transform"], r);
    }

    // Values are local to the parent, and a key left out keeps its present value: an instance with
    // only "position" keeps the prefab's rotation and scale.
    static void readTransform(Transform& t, const Json& v, FieldReader& r) {
        FieldReader::Scope s(r, "transform");
        if (!v.is_object()) r.fail("expected an object with position, rotation, scale");
        for (const auto& [k, val] : v.items()) {
            FieldReader::Scope ks(r, k);
            if (k == "position") {
                Vec3 p;
                FieldCodec<Vec3>::read(p, val, r);
                t.setLocalPosition(p);
            } else if (k == "rotation") {
                Quat q;
                FieldCodec<Quat>::read(q, val, r);
                t.setLocalRotation(q);
            } else if (k == "scale") {
                Vec3 sc;
                FieldCodec<Vec3>::read(sc, val, r);
                t.setLocalScale(sc);
            } else {
                r.fail("unknown transform key '" + k + "'");
            }
        }
    }

    void addComponents(GameObject& g, const Json& list, FieldReader& r) {
        FieldReader::Scope s(r, "components");
        requireArray(list, r);
        for (size_t i = 0; i < list.size(); ++i) {
            FieldReader::Scope is(r, i);
            const Json& c = list[i];
            if (!c.is_object()) r.fail("expected a component entry");
            if (!c.contains("type") || !c["type"].is_string())
                r.fail("component entry without a \"type\"");
            const std::string typeName = c["type"].get<std::string>();
            const TypeInfo* info = Registry::find(typeName);
            if (!info || !info->factory) {
                FieldReader::Scope ts(r, "type");
                r.fail("unknown component type '" + typeName + "'");
            }
            auto owned = info->factory();
            Component* comp = owned.get();
            // Attached before its fields are read, so the component already belongs to its object
            // when setEnabled and the field readers run. The raw pointer is taken first because
            // the move empties `owned`.
            g.attach(std::move(owned));
            readComponentFields(*comp, *info, c, r, true);
        }
    }

    static void readComponentFields(Component& comp, const TypeInfo& info, const Json& c,
                                    FieldReader& r, bool inlineEntry) {
        for (const auto& [k, v] : c.items()) {
            // A component entry holds its fields beside "type", which is not a field. Overrides
            // keep fields in an object of their own, where nothing is skipped.
            if (inlineEntry && k == "type") continue;
            FieldReader::Scope ks(r, k);
            // Handled here for every component type, ahead of findField, so a registered field
            // named "enabled" would not be reached.
            if (k == "enabled") {
                bool on = true;
                FieldCodec<bool>::read(on, v, r);
                comp.setEnabled(on);
                continue;
            }
            const FieldInfo* f = info.findField(k);
            if (!f) r.fail("unknown field '" + k + "' of " + info.name);
            f->read(&comp, v, r);
        }
    }

    void buildChildren(GameObject& g, const Json& list, FieldReader& r, int depth, int level) {
        FieldReader::Scope s(r, "children");
        requireArray(list, r);
        for (size_t i = 0; i < list.size(); ++i) {
            FieldReader::Scope is(r, i);
            // Only the level grows; depth stays, because children are not another prefab inside a
            // prefab.
            buildEntry(list[i], &g.transform(), r, depth, level + 1);
        }
    }

    GameObject* buildInstance(const Json& e, Transform* parent, FieldReader& r, int depth,
                              int level) {
        static const char* const kKeys[] = {"prefab",     "name",      "tag",       "layer",
                                            "active",     "keepAlive", "transform", "overrides",
                                            "components", "children"};
        checkKeys(e, r, kKeys);
        std::string name;
        {
            FieldReader::Scope s(r, "prefab");
            FieldCodec<std::string>::read(name, e["prefab"], r);
        }
        // A prefab file that is there but bad names its own file and place.
        auto prefab = Assets::load<Prefab>(name).value();
        if (!prefab) {
            FieldReader::Scope s(r, "prefab");
            r.fail("unknown prefab '" + name + "'");
        }
        // Refused before anything of the prefab is built: with kMaxObjects - 3 objects created, a
        // prefab of 4 stops here while one of 3 still fits.
        if (created.size() + countPrefab(*prefab, depth + 1) > SceneLoader::kMaxObjects) {
            FieldReader::Scope s(r, "prefab");
            failTooMany(r);
        }
        GameObject* root = buildPrefabRoot(*prefab, depth, level);
        // The prefab was built without a parent, so its local values are kept when it gets one.
        if (parent) root->transform().setParent(parent, false);
        applyCommon(*root, e, r, parent != nullptr);
        // The order matters: overrides run before this entry's own components and children are
        // added, so their paths and component indices do not see those additions. All of these use
        // the outer reader, so errors name the file that holds the instance.
        if (e.contains("overrides")) applyOverrides(*root, e["overrides"], r, name);
        if (e.contains("components")) addComponents(*root, e["components"], r);
        if (e.contains("children")) buildChildren(*root, e["children"], r, depth, level);
        return root;
    }

    void applyOverrides(GameObject& root, const Json& list, FieldReader& r,
                        const std::string& prefab) {
        FieldReader::Scope s(r, "overrides");
        requireArray(list, r);
        // Overrides apply in list order, so one that follows a rename must use the new name in its
        // path. An empty or absent path means the instance's root.
        for (size_t i = 0; i < list.size(); ++i) {
            FieldReader::Scope is(r, i);
            const Json& o = list[i];
            if (!o.is_object()) r.fail("expected an override entry");
            static const char* const kKeys[] = {"path",      "component", "index", "fields",
                                                "active",    "name",      "tag",   "layer",
                                                "transform", "components"};
            checkKeys(o, r, kKeys);
            std::string path;
            if (o.contains("path")) {
                FieldReader::Scope ps(r, "path");
                FieldCodec<std::string>::read(path, o["path"], r);
            }
            GameObject* target = findUnder(&root, path);
            if (!target)
                r.fail("override path '" + path + "' not found in prefab '" + prefab + "'");
            // Copies just the keys applyCommon handles, so a key left out of the override leaves
            // the target as the prefab made it.
            Json common = Json::object();
            for (const char* k : {"active", "name", "tag", "layer", "transform"})
                if (o.contains(k)) common[k] = o[k];
            applyCommon(*target, common, r, true);
            if (o.contains("components")) addComponents(*target, o["components"], r);
            // Comes after addComponents, so "component" may name one this same override has just
            // added. "component" without "fields" only checks that it exists.
            if (o.contains("fields") || o.contains("component"))
                overrideFields(*target, o, r, path);
        }
    }

    void overrideFields(GameObject& target, const Json& o, FieldReader& r,
                        const std::string& path) {
        if (!o.contains("component") || !o["component"].is_string())
            r.fail("override fields need a \"component\" type");
        const std::string typeName = o["component"].get<std::string>();
        int index = 0;
        if (o.contains("index")) {
            FieldReader::Scope s(r, "index");
            FieldCodec<int>::read(index, o["index"], r);
        }
        Component* comp = nullptr;
        int seen = 0;
        // `seen` counts components of the wanted type only, as && skips the increment for others.
        // For Light, Mesh, Light and index 1, the first Light compares 0, Mesh is passed over and
        // the last Light compares 1 and is taken. A negative or too large index matches nothing
        // and fails below.
        for (const auto& c : target.components())
            if (c->typeName() == typeName && seen++ == index) comp = c.get();
        if (!comp) {
            FieldReader::Scope s(r, "component");
            r.fail("object '" + path + "' has no component " + typeName);
        }
        if (o.contains("fields")) {
            FieldReader::Scope fs(r, "fields");
            if (!o["fields"].is_object()) r.fail("expected an object of field values");
            readComponentFields(*comp, comp->type(), o["fields"], r, false);
        }
    }

    World& world_;
    std::map<std::string, size_t, std::less<>> counted_;
};

void unstageTree(GameObject& g) {
    g.setStaged(false);
    for (Transform* c : g.transform().children())
        unstageTree(c->gameObject());
}

}  // namespace

LoadResult<std::vector<GameObject*>> SceneLoader::buildScene(const Json& doc,
                                                             const std::string& file) {
    Builder b(Engine::current().world());
    FieldReader r;
    r.file = file;
    std::vector<GameObject*> roots;
    // Searches this scene's own roots first, since they are still staged and World::find passes
    // staged objects over. It sees `roots` by reference, so it covers those added so far.
    r.resolveObject = [&roots](std::string_view path) -> GameObject* {
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (GameObject* root : roots)
            if (root->name() == first) {
                // A root of the right name but without the rest of the path does not end the
                // search; another may share its name.
                if (GameObject* g = findUnder(root, rest)) return g;
            }
        // Objects kept alive from earlier scenes can be referenced too.
        return Engine::current().world().find(path, true);
    };
    try {
        if (!doc.is_object()) r.fail("a scene is an object with an \"objects\" array");
        for (const auto& [k, v] : doc.items()) {
            if (k != "objects" && k != "name") {
                FieldReader::Scope s(r, k);
                r.fail("unknown key '" + k + "'");
            }
        }
        if (!doc.contains("objects")) r.fail("a scene needs an \"objects\" array");
        FieldReader::Scope s(r, "objects");
        const Json& objects = doc["objects"];
        requireArray(objects, r);
        for (size_t i = 0; i < objects.size(); ++i) {
            FieldReader::Scope is(r, i);
            roots.push_back(b.buildEntry(objects[i], nullptr, r, 0, 0));
        }
        // Waits for the last entry, so a reference can point to an object that comes later in the
        // file.
        r.runDeferred();
    } catch (const LoadError& e) {
        discard(b.created);
        return e;
    } catch (...) {
        // Other exceptions are passed on, but the staged objects must go first or they would stay
        // in the world with nobody to commit them.
        discard(b.created);
        throw;
    }
    return roots;
}

LoadResult<GameObject*> SceneLoader::buildPrefab(const Prefab& prefab) {
    Builder b(Engine::current().world());
    try {
        // Starts as the outermost prefab at the top level. The root comes back staged, and the
        // caller places it before commit.
        return b.buildPrefabRoot(prefab, 0, 0);
    } catch (const LoadError& e) {
        discard(b.created);
        return e;
    } catch (...) {
        discard(b.created);
        throw;
    }
}

void SceneLoader::commit(const std::vector<GameObject*>& roots) {
    // All trees are unstaged before the first one is activated, so code that runs on activation
    // can find objects of the other roots.
    for (GameObject* g : roots)
        unstageTree(*g);
    // Activating one root may destroy another in the list, which is then left out.
    for (GameObject* g : roots)
        if (g->alive()) g->refreshActive();
}

void SceneLoader::discard(const std::vector<GameObject*>& objects) {
    World& world = Engine::current().world();
    // Backwards, so children go before their parents. The alive() test passes over objects that an
    // earlier destroy has already taken along; memory is released later by flushDestroyed.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if ((*it)->alive()) world.destroy(*it);
}

}  // namespace vantage
