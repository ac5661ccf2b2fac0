/*
 * Issues a slot and generation to each Object on construction and retires them at releaseHandle or
 * destruction, whichever comes first, reusing freed slots.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace vantage {

Handle HandleTable::acquire(Object* object) {
    auto& s = slots_;
    if (s.empty()) s.emplace_back();
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void HandleTable::release(Handle handle) {
    auto& s = slots_;
    if (handle.slot == 0 || handle.slot >= s.size()) return;
    Slot& slot = s[handle.slot];
    // Makes a second release harmless: after releaseHandle, the destructor's call finds a newer
    // generation and returns.
    if (slot.generation != handle.generation || !slot.object) return;
    slot.object = nullptr;
    // A slot freed at generation 1 is reissued with 2, so old handles stop matching.
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(handle.slot);
}

Object::Object() : handle_(HandleTable::acquire(this)) {}
Object::~Object() {
    HandleTable::release(handle_);
}
void Object::releaseHandle() {
    HandleTable::release(handle_);
}

}  // namespace vantage
