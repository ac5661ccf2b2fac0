#pragma once
#include <cstddef>
#include <cstdint>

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
    static Object* resolve(Handle handle);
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
