#include "engine/core/Handle.h"

#include <vector>

namespace vantage {
namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
std::vector<Slot>& slots() {
    static std::vector<Slot> s(1);  // slot 0 stays empty: the null handle
    return s;
}
std::vector<uint32_t>& freeSlots() {
    static std::vector<uint32_t> f;
    return f;
}
}  // namespace

Handle HandleTable::acquire(Object* object) {
    auto& s = slots();
    uint32_t index;
    if (!freeSlots().empty()) {
        index = freeSlots().back();
        freeSlots().pop_back();
    } else {
        index = uint32_t(s.size());
        s.push_back({});
    }
    s[index].object = object;
    return {index, s[index].generation};
}

void HandleTable::release(Handle handle) {
    auto& s = slots();
    if (handle.slot == 0 || handle.slot >= s.size()) return;
    Slot& slot = s[handle.slot];
    if (slot.generation != handle.generation || !slot.object) return;
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    freeSlots().push_back(handle.slot);
}

Object* HandleTable::resolve(Handle handle) {
    const auto& s = slots();
    if (handle.slot == 0 || handle.slot >= s.size()) return nullptr;
    const Slot& slot = s[handle.slot];
    return slot.generation == handle.generation ? slot.object : nullptr;
}

Object::Object() : handle_(HandleTable::acquire(this)) {}
Object::~Object() {
    HandleTable::release(handle_);
}
void Object::releaseHandle() {
    HandleTable::release(handle_);
}

}  // namespace vantage
