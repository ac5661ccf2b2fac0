/*
 * Owns the objects of the run and carries them from creation to release. Destruction has two
 * halves: a destroy call runs the disable and destroy hooks at once and notes the object in
 * dying_, and flushDestroyed later unlinks and frees what was noted. Components get a rising
 * sequence number when registered, and the frame hook lists stay sorted by it, so joins and leaves
 * find their place by binary search. Hooks can call back into the world, so several methods work
 * on a copy or a swapped-out list.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <iterator>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

namespace vantage {

World::~World() {
    destroyAll();
}

GameObject* World::createObject(std::string name, bool staged) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->setStaged(staged);
    objects_.push_back(std::move(object));
    roots_.push_back(raw);
    return raw;
}

// Tries each matching root in turn: with two roots named "Car", "Car/Wheel" gives the second one's
// Wheel when the first has none or it is inactive. Only a path without an inner slash goes on to
// search all objects.
GameObject* World::find(std::string_view path, bool includeInactive) const {
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (GameObject* root : roots_) {
        if (root->destroyed() || root->staged() || root->name() != first) continue;
        GameObject* g = rest.empty() ? root : root->child(rest);
        if (g && (includeInactive || g->activeInHierarchy())) return g;
    }
    if (slash == std::string_view::npos) {
        // A bare name finds the first object of that name anywhere.
        for (const auto& o : objects_) {
            if (o->destroyed() || o->staged() || o->name() != path) continue;
            if (includeInactive || o->activeInHierarchy()) return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed() && o->activeInHierarchy() && o->tag() == tag) out.push_back(o.get());
    return out;
}

void World::addRoot(GameObject& object) {
    roots_.push_back(&object);
}

void World::removeRoot(GameObject& object) {
    // Mostly a fresh object taking its parent, so the search starts at the back.
    const auto at = std::find(roots_.rbegin(), roots_.rend(), &object);
    // A reverse iterator's base() lies one past its element, hence the extra step: for B in [A, B,
    // C], next(at) refers to A and its base() is B.
    if (at != roots_.rend()) roots_.erase(std::next(at).base());
}

int World::rootIndex(const GameObject& object) const {
    return int(std::find(roots_.begin(), roots_.end(), &object) - roots_.begin());
}

void World::setRootIndex(GameObject& object, int index) {
    // Removing first makes the clamp use the shortened list: moving A in [A, B, C] to 5 leaves [B,
    // C], clamps to 2 and gives [B, C, A].
    removeRoot(object);
    index = std::clamp(index, 0, int(roots_.size()));
    roots_.insert(roots_.begin() + index, &object);
}

void World::destroyRecursive(GameObject* object) {
    if (object->destroyed()) return;
    // Disable first so every onDisable runs before any onDestroy of the subtree.
    for (const auto& c : object->components())
        c->runDisable();
    for (Transform* t : object->transform().children())
        destroyRecursive(&t->gameObject());
    for (const auto& c : object->components())
        c->runDestroy();
    object->markDestroyed();
    dying_.push_back(object);
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyed()) return;
    destroyRecursive(object);
    object->refreshActive();
}

void World::destroy(Component* component) {
    if (!component || !component->alive()) return;
    component->runDestroy();
    // The object itself stays live; flushDestroyed sees that from destroyed() and only has it drop
    // its dead components.
    dying_.push_back(&component->gameObject());
}

void World::destroyAfter(GameObject* object, float seconds) {
    if (!object) return;
    // Kept as a handle because the object may be gone before the time is up.
    delayed_.push_back({object->handle(), Time::time() + seconds});
}

void World::updateDelayedDestroys() {
    if (delayed_.empty()) return;
    const double now = Time::time();
    // Due handles are collected first and destroyed after erase_if, since a destroy hook may call
    // destroyAfter and grow delayed_ during the walk.
    std::vector<Handle> due;
    std::erase_if(delayed_, [&](const Delayed& d) {
        if (d.at > now) return false;
        due.push_back(d.handle);
        return true;
    });
    for (Handle h : due)
        if (auto* g = static_cast<GameObject*>(HandleTable::resolve(h))) destroy(g);
}

size_t World::destroySceneObjects() {
    std::vector<GameObject*> doomed;
    for (GameObject* r : roots_)
        if (!r->keepAlive() && !r->staged()) doomed.push_back(r);
    for (GameObject* r : doomed)
        destroy(r);
    flushDestroyed();
    return doomed.size();
}

void World::destroyAll() {
    const std::vector<GameObject*> all = roots_;
    for (GameObject* r : all)
        destroy(r);
    flushDestroyed();
    objects_.clear();
}

void World::registerComponent(Component* component) {
    component->setSequence(nextSequence_++);
    components_.push_back(component);
}

namespace {
template <typename Entries>
auto findEntry(Entries& entries, uint64_t sequence) {
    return std::lower_bound(entries.begin(), entries.end(), sequence,
                            [](const auto& e, uint64_t s) { return e.sequence < s; });
}
}  // namespace

void World::joinFrameHooks(Component& component) {
    const uint8_t hooks = component.type().frameHooks;
    for (int k = 0; k < kFrameHookCount; ++k) {
        if (!(hooks & (1 << k))) continue;
        HookList& list = hookLists_[k];
        auto it = findEntry(list.entries, component.sequence());
        // A component that left and rejoined within one pass finds its own hole here and fills it,
        // so it never gets a second entry.
        if (it != list.entries.end() && it->sequence == component.sequence()) {
            it->component = &component;
            continue;
        }
        // With the cursor at 2, an insert at 1 or 2 pushes the running member to 3; the cursor
        // must follow or the pass would call that member again.
        const size_t at = size_t(it - list.entries.begin());
        list.entries.insert(it, {component.sequence(), &component});
        // Keep the running pass on the member it is at.
        if (list.running && at <= list.cursor) ++list.cursor;
    }
}

void World::leaveFrameHooks(Component& component) {
    const uint8_t hooks = component.type().frameHooks;
    for (int k = 0; k < kFrameHookCount; ++k) {
        if (!(hooks & (1 << k))) continue;
        HookList& list = hookLists_[k];
        auto it = findEntry(list.entries, component.sequence());
        if (it == list.entries.end() || it->component != &component) continue;
        // Erasing here would slide the next member under the cursor and the pass would skip it, so
        // a hole stays until forEachInFrameHook ends.
        if (list.running) {
            it->component = nullptr;
            list.holes = true;
        } else {
            list.entries.erase(it);
        }
    }
}

void World::runPendingStarts() {
    // Starts may create objects that need starting too; bounded so a
    // self-spawning start cannot hang the frame.
    for (int pass = 0; pass < 16 && !pendingStart_.empty(); ++pass) {
        // Swapped out because a start may queue more into pendingStart_; those wait for the next
        // pass, or for the next call after 16 passes.
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        for (Component* c : batch) {
            // One disabled before its start is queued again by its next enable.
            if (c->alive() && !c->started() && c->isActiveAndEnabled()) c->runStart();
        }
    }
}

void World::flushDestroyed() {
    if (dying_.empty()) return;
    structureChanged();
    std::vector<GameObject*> dying;
    dying.swap(dying_);
    // The world's lists let go of dead components before their objects free them.
    std::erase_if(components_, [](Component* c) { return !c->alive(); });
    std::erase_if(pendingStart_, [](Component* c) { return !c->alive(); });
    // Components of live objects destroyed one by one.
    for (GameObject* g : dying)
        if (!g->destroyed()) g->removeDeadComponents();
    bool anyObject = false;
    for (GameObject* g : dying) {
        if (!g->destroyed()) continue;
        anyObject = true;
        // Every dead object is unlinked before any is freed, so p is still valid here even when
        // the parent is dying too.
        if (Transform* p = g->transform().parent()) p->removeChildLink(g->transform());
    }
    if (!anyObject) return;
    // The test reads the object through a plain pointer, so this must come before objects_ frees
    // it.
    std::erase_if(roots_, [](GameObject* g) { return g->destroyed(); });
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return g->destroyed(); });
}

}  // namespace vantage
