#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vantage {

// Typed service slots: platform services the app provides (preferences, web,
// adverts...) and engine systems created on first use (physics, audio...).
class Services {
public:
    template <typename T>
    void provide(std::shared_ptr<T> service) {
        slots_[typeid(T)] = std::move(service);
    }
    template <typename T>
    T* find() const {
        auto it = slots_.find(typeid(T));
        return it == slots_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <typename T>
    T& getOrCreate() {
        if (T* t = find<T>()) return *t;
        auto made = std::make_shared<T>();
        T& ref = *made;
        provide<T>(std::move(made));
        return ref;
    }
    template <typename T>
    void remove() {
        slots_.erase(typeid(T));
    }
    void clear() { slots_.clear(); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> slots_;
};

}  // namespace vantage
