/*
 * Holds one loosely typed value; the as... readers convert whichever alternative is stored, so
 * caller and operation need not agree on a type.
 */
#pragma once
#include <string>
#include <variant>

namespace vantage {

// Optional argument of a named operation (button bindings, messages).
struct OpArg {
    std::variant<std::monostate, bool, int, float, std::string> value;

    OpArg() = default;
    OpArg(bool v) : value(v) {}
    OpArg(int v) : value(v) {}
    OpArg(float v) : value(v) {}
    // Without this overload a string literal would convert to bool rather than to std::string.
    OpArg(const char* v) : value(std::string(v)) {}
    OpArg(std::string v) : value(std::move(v)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(value); }
    int asInt() const;
    float asFloat() const;
    bool asBool() const;
    std::string asString() const;
};

}  // namespace vantage
