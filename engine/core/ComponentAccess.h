#pragma once
#include <type_traits>

namespace vantage {

struct TypeInfo;

// What the engine reaches inside a component class through VANTAGE_COMPONENT,
// whatever access the class gives its members.
struct ComponentAccess {
    // The registry entry of the component type T.
    template <typename T>
    static const TypeInfo& registered() {
        return T::vantageRegisteredType();
    }
    // True when T itself (not only a base) has VANTAGE_COMPONENT(T).
    template <typename T>
    static constexpr bool declaresItself() {
        if constexpr (requires { typename T::VantageComponentSelf; })
            return std::is_same_v<typename T::VantageComponentSelf, T>;
        else
            return false;
    }
};

}  // namespace vantage
