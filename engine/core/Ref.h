#pragma once
#include <type_traits>

#include "engine/core/Handle.h"

namespace vantage {

// Weak handle to a GameObject or component: reads as absent (null) once the
// target is destroyed or its scene unloaded. Check before every use.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? static_cast<const Object*>(target)->handle() : Handle{}) {}
    template <typename U, typename = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        // The handle was taken from a T, and a reused slot has a new generation.
        return static_cast<T*>(HandleTable::resolve(handle_));
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return HandleTable::resolve(handle_) != nullptr; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }
    bool operator==(const T* other) const { return get() == other; }
    void reset() { handle_ = {}; }
    Handle handle() const { return handle_; }

private:
    Handle handle_;
};

}  // namespace vantage
