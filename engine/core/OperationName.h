#pragma once
// Typed named calls: code names one of a component's operations by its member
// function (`&UIcontrol::Settarget`) rather than by a string, so a misspelt
// name does not compile. The member is turned into its registered name, and
// the call goes on by name like any other (data, buttons, messages).
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/ComponentAccess.h"

namespace vantage {

struct TypeInfo;

// The name `member` (of the class `type` describes) is registered under; null,
// with an error line, when it was left out of the registry.
const std::string* registeredOperationName(const TypeInfo& type, const std::type_info& memberType,
                                           const void* member);

template <typename C, typename F>
requires std::is_function_v<F>
const std::string* operationName(F C::*member) {
    return registeredOperationName(ComponentAccess::registered<C>(), typeid(member), &member);
}

}  // namespace vantage
