#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantage {

class Object;

// Slot and generation of a live object; generation 0 is never issued.
struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class HandleTable {
public:
    static Handle acquire(Object* object);
    // Frees the slot; every handle to it reads as absent from now on.
    static void release(Handle handle);
    // Inline: every Ref read in a frame comes through here.
    static Object* resolve(Handle handle) {
        if (handle.slot >= slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.slot];
        return slot.generation == handle.generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    // Slot 0 stays empty: the null handle (generation 0) never matches it.
    static inline std::vector<Slot> slots_;
    static inline std::vector<uint32_t> freeSlots_;
};

// Base of everything a Ref can point at.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    // False once destroyed, even while the memory is still around.
    bool alive() const { return HandleTable::resolve(handle_) == this; }

protected:
    void releaseHandle();

private:
    Handle handle_;
};

}  // namespace vantage
