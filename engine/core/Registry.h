/*
 * Turns a describe function into a TypeInfo and supplies the codecs that fill its fields from
 * JSON. TypeBuilder collects type-erased field readers and operation callers, and build() moves
 * them into the TypeInfo that a static TypeRegistrar passes to Registry. Decoding goes through a
 * FieldInfo's read to the FieldCodec of the member's type, and the list and struct codecs recurse
 * into others. The FieldReader passed along holds the error position and the queue of reference
 * lookups. Loading thus has two stages: read the fields, then call runDeferred once the objects
 * exist; non-null object and component references are set only in the second.
 */
#pragma once
// Component registry: one declaration per component type, beside the class,
// naming its authored fields and its named operations.
//
//   VANTAGE_REGISTER(Rotateobject, [](auto& t) {
//       t.field("speed", &Rotateobject::speed);
//       t.op("Spin", &Rotateobject::Spin);
//   })
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/core/JsonFile.h"
#include "engine/core/LoadError.h"
#include "engine/core/Math.h"
#include "engine/core/OpArg.h"
#include "engine/core/Ref.h"

namespace vantage {

// What field decoding needs from the loader: error context, and resolving
// references once every object of the file exists.
class FieldReader {
public:
    std::string file;
    // JSON pointer of the value being decoded, kept up to date by Scope and reported by fail().
    std::string pointer;
    // A null result is reported as a dangling reference. It must be set before runDeferred if
    // references are queued, since calling an empty std::function throws.
    std::function<GameObject*(std::string_view path)> resolveObject;
    std::vector<std::function<void()>> deferred;

    [[noreturn]] void fail(const std::string& reason) const {
        throw LoadError(file, pointer, reason);
    }
    // For deferred callbacks, which run after pointer has moved on and so pass the position they
    // saved.
    [[noreturn]] void failAt(const std::string& at, const std::string& reason) const {
        throw LoadError(file, at, reason);
    }
    void defer(std::function<void()> fn) { deferred.push_back(std::move(fn)); }
    // Runs the callbacks in the order they were queued. If one throws, the clear is skipped and
    // the queue still holds them all.
    void runDeferred() {
        for (size_t i = 0; i < deferred.size(); ++i)
            deferred[i]();
        deferred.clear();
    }
    // Scoped step into the JSON pointer.
    struct Scope {
        FieldReader& r;
        // Length of the pointer before this step. The destructor cuts back to it, so scopes must
        // end in reverse order of creation, as nested blocks do.
        size_t size;
        Scope(FieldReader& reader, std::string_view token)
            : r(reader), size(reader.pointer.size()) {
            r.pointer += '/';
            // JSON Pointer reserves ~ and /, so the key "a/b" is appended as "a~1b"; unescaped, it
            // would read as two steps.
            for (char c : token) {
                if (c == '~')
                    r.pointer += "~0";
                else if (c == '/')
                    r.pointer += "~1";
                else
                    r.pointer += c;
            }
        }
        Scope(FieldReader& reader, size_t index) : Scope(reader, std::to_string(index)) {}
        ~Scope() { r.pointer.resize(size); }
    };
};

// Names for an enum's values in data; specialise with VANTAGE_ENUM_NAMES.
template <typename E>
struct EnumNames {
    // With no specialisation the enum has no names, and its codec accepts integers only.
    static constexpr std::array<const char*, 0> names{};
};

// Has no general definition, so a member type without a specialisation fails the check in
// FieldList::field.
template <typename T, typename = void>
struct FieldCodec;

template <typename T>
class FieldList;

template <typename T>
concept Describable = requires(FieldList<T>& list) {
    T::describe(list);
};

struct FieldInfo {
    std::string name;
    std::string kind;
    // object must be the address of the described type itself: it is cast straight back from
    // void*, so a pointer to a base class must be converted first.
    std::function<void(void* object, const Json& value, FieldReader& reader)> read;
};

template <typename T>
class FieldList {
public:
    template <typename M>
    FieldList& field(std::string name, M T::*member) {
        static_assert(
            requires { FieldCodec<M>::kind(); },
            "t.field(name, &Type::member): the member's type is not a field kind "
            "(bool, int, float, string, vectors, rotation, colour, rect, enum, Ref, "
            "asset, list, or a struct with describe)");
        fields.push_back({std::move(name), FieldCodec<M>::kind(),
                          [member](void* obj, const Json& v, FieldReader& r) {
                              FieldCodec<M>::read(static_cast<T*>(obj)->*member, v, r);
                          }});
        // Returns the FieldList part even when called on a TypeBuilder, so op() cannot be chained
        // after field().
        return *this;
    }
    std::vector<FieldInfo> fields;
};

// Reads a JSON object into the described fields; unknown keys are errors.
void readFields(const std::vector<FieldInfo>& fields, void* object, const Json& value,
                FieldReader& reader, std::string_view owner, bool allowExtraKeys = false);

struct OperationInfo {
    // The component passed must be of the type the operation was registered for; the cast inside
    // is unchecked.
    std::function<void(Component&, const OpArg&)> call;
    // True for the member function it was registered from (typed calls).
    std::function<bool(const std::type_info&, const void*)> is;
};

struct TypeInfo {
    std::string name;
    // Left empty by build() for an abstract type, which make_unique could not create, so test it
    // before calling.
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::map<std::string, OperationInfo, std::less<>> operations;
    // FrameHook bits of the hooks the type overrides.
    uint8_t frameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
    const FieldInfo* findField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    const OperationInfo* findOperation(std::string_view n) const {
        auto it = operations.find(n);
        return it == operations.end() ? nullptr : &it->second;
    }
};

class Registry {
public:
    static void add(const TypeInfo& info);
    static const TypeInfo* find(std::string_view name);
    static std::vector<const TypeInfo*> all();
};

template <typename T>
class TypeBuilder : public FieldList<T> {
public:
    template <typename R>
    TypeBuilder& op(std::string name, R (T::*fn)()) {
        // A second operation under the same name replaces the first. Any return value of fn is
        // dropped.
        ops[std::move(name)] = {[fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); },
                                matcher(fn)};
        return *this;
    }
    template <typename R, typename A>
    TypeBuilder& op(std::string name, R (T::*fn)(A)) {
        ops[std::move(name)] = {[fn](Component& c, const OpArg& a) {
                                    using Arg = std::remove_cvref_t<A>;
                                    T& self = static_cast<T&>(c);
                                    // const and references are stripped from A, so const
                                    // std::string& takes the string branch. Conversion follows the
                                    // parameter, not the stored value: an OpArg holding "7"
                                    // reaches an int parameter as 7. A type not listed falls to
                                    // the string branch and compiles only if a std::string
                                    // converts to it.
                                    if constexpr (std::is_same_v<Arg, int>)
                                        (self.*fn)(a.asInt());
                                    else if constexpr (std::is_same_v<Arg, float>)
                                        (self.*fn)(a.asFloat());
                                    else if constexpr (std::is_same_v<Arg, bool>)
                                        (self.*fn)(a.asBool());
                                    else if constexpr (std::is_enum_v<Arg>)
                                        (self.*fn)(Arg(a.asInt()));
                                    else
                                        (self.*fn)(a.asString());
                                },
                                matcher(fn)};
        return *this;
    }
    template <typename M>
    static std::function<bool(const std::type_info&, const void*)> matcher(M fn) {
        return [fn](const std::type_info& type, const void* member) {
            // The type test must come first: only when it holds may member be read as an M.
            return type == typeid(M) && *static_cast<const M*>(member) == fn;
        };
    }
    // Anything else is a mistake worth a plain message.
    template <typename Fn>
    TypeBuilder& op(std::string, Fn) {
        // The condition depends on Fn, so it fires only when this overload is chosen, which
        // happens when neither overload above fits.
        static_assert(sizeof(Fn) == 0,
                      "t.op(name, &Type::Operation): an operation is a non-const member "
                      "function of the registered type itself, taking nothing or one int, "
                      "float, bool, enum or string");
        return *this;
    }
    std::map<std::string, OperationInfo, std::less<>> ops;

    template <typename F>
    static TypeInfo build(const char* name, F&& describe) {
        TypeBuilder b;
        describe(b);
        TypeInfo info;
        info.name = name;
        if constexpr (!std::is_abstract_v<T>) info.factory = [] { return std::make_unique<T>(); };
        info.fields = std::move(b.fields);
        info.operations = std::move(b.ops);
        // Replaces the default of all three hooks with those T overrides.
        info.frameHooks = overriddenFrameHooks<T>();
        return info;
    }
};

// Data names a component type without its namespace.
constexpr std::string_view unqualifiedTypeName(std::string_view spelled) {
    // "game::ui::Panel" gives "Panel": the last colon is the second of the pair, so one step past
    // it is enough. A name without colons is returned whole.
    const size_t colon = spelled.rfind(':');
    return colon == std::string_view::npos ? spelled : spelled.substr(colon + 1);
}

struct TypeRegistrar {
    // Runs during static initialisation. Taking a function rather than a TypeInfo means the info
    // is built by that call, so it does not depend on the order in which statics are initialised.
    explicit TypeRegistrar(const TypeInfo& (*get)()) { Registry::add(get()); }
};

// ---- codecs ---------------------------------------------------------------

#define VANTAGE_SIMPLE_CODEC(T, kindName)                        \
    template <>                                                  \
    struct FieldCodec<T> {                                       \
        static const char* kind() { return kindName; }           \
        static void read(T& out, const Json& v, FieldReader& r); \
    };

VANTAGE_SIMPLE_CODEC(bool, "bool")
VANTAGE_SIMPLE_CODEC(int, "int")
VANTAGE_SIMPLE_CODEC(float, "float")
VANTAGE_SIMPLE_CODEC(double, "float")
VANTAGE_SIMPLE_CODEC(std::string, "string")
VANTAGE_SIMPLE_CODEC(Vec2, "vec2")
VANTAGE_SIMPLE_CODEC(Vec3, "vec3")
VANTAGE_SIMPLE_CODEC(Vec4, "vec4")
VANTAGE_SIMPLE_CODEC(Quat, "rotation")
VANTAGE_SIMPLE_CODEC(Color, "color")
VANTAGE_SIMPLE_CODEC(Rect, "rect")
VANTAGE_SIMPLE_CODEC(Ref<GameObject>, "object")
VANTAGE_SIMPLE_CODEC(OpArg, "argument")
#undef VANTAGE_SIMPLE_CODEC

int readEnumValue(const Json& v, FieldReader& r, const char* const* names, size_t count);

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "enum"; }
    static void read(E& out, const Json& v, FieldReader& r) {
        const auto& names = EnumNames<E>::names;
        out = E(readEnumValue(v, r, names.data(), names.size()));
    }
};

// Object path and optional component type name of a component reference.
struct ComponentRefTarget {
    std::string path;
    // Empty when the data gave only a path.
    std::string component;
};
ComponentRefTarget readComponentRefTarget(const Json& v, FieldReader& r);

template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* kind() { return "component"; }
    static void read(Ref<T>& out, const Json& v, FieldReader& r) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        ComponentRefTarget target = readComponentRefTarget(v, r);
        // target and the position are copied because the originals are gone or changed when this
        // runs. out is not, so the object holding it must neither move nor be destroyed before
        // runDeferred.
        r.defer([&out, &r, target, at = r.pointer] {
            GameObject* g = r.resolveObject(target.path);
            if (!g) r.failAt(at, "dangling reference to object '" + target.path + "'");
            T* c = nullptr;
            // A named component is found by name and must also be a T; dynamic_cast gives null for
            // another type, which is reported like a missing one.
            if (!target.component.empty())
                c = dynamic_cast<T*>(g->getComponent(target.component));
            else
                c = g->getComponent<T>();
            if (!c)
                r.failAt(at, "object '" + target.path + "' has no component " +
                                 (target.component.empty() ? "of the referenced type"
                                                           : target.component));
            out = c;
        });
    }
};

[[noreturn]] void failUnknownAsset(FieldReader& r, const std::string& name);
std::string readAssetName(const Json& v, FieldReader& r);

// Assets by name: null in data means none.
template <typename T>
struct FieldCodec<std::shared_ptr<T>> {
    static const char* kind() { return "asset"; }
    static void read(std::shared_ptr<T>& out, const Json& v, FieldReader& r) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        const std::string name = readAssetName(v, r);
        // Looked up at once, not deferred, so the asset must be available before the fields are
        // read.
        out = Assets::get<T>(name);
        if (!out) failUnknownAsset(r, name);
    }
};

void requireArray(const Json& v, FieldReader& r);

template <typename E>
struct FieldCodec<std::vector<E>> {
    static const char* kind() { return "list"; }
    static void read(std::vector<E>& out, const Json& v, FieldReader& r) {
        requireArray(v, r);
        // Data replaces the list instead of adding to it. Clearing first makes each element start
        // from its default, so a struct field left out of the data does not keep an old entry's
        // value.
        out.clear();
        out.resize(v.size());  // sized once: deferred references keep pointing at the elements
        for (size_t i = 0; i < v.size(); ++i) {
            FieldReader::Scope s(r, i);
            FieldCodec<E>::read(out[i], v[i], r);
        }
    }
};

template <Describable T>
struct FieldCodec<T> {
    static const char* kind() { return "struct"; }
    static const std::vector<FieldInfo>& fields() {
        // Described once, on first use, and shared by later reads of T.
        static const std::vector<FieldInfo> f = [] {
            FieldList<T> list;
            T::describe(list);
            return list.fields;
        }();
        return f;
    }
    static void read(T& out, const Json& v, FieldReader& r) {
        // Extra keys are not allowed here, so a misspelt key in a nested struct is an error
        // whatever the outer object permits.
        readFields(fields(), &out, v, r, "struct");
    }
};

}  // namespace vantage

// Two levels are needed: arguments next to ## are not expanded, so a single macro would paste the
// word __COUNTER__ instead of its number, and two registrations in one source file would clash.
#define VANTAGE_REGISTER_CONCAT2(a, b) a##b
#define VANTAGE_REGISTER_CONCAT(a, b) VANTAGE_REGISTER_CONCAT2(a, b)

// Registers a component type: VANTAGE_REGISTER(Type, [](auto& t) { ... }) in
// the class's namespace or any namespace around it (then with the qualified
// name), once in the program. The describe function may name private members.
#define VANTAGE_REGISTER(Type, ...)                                                         \
    static_assert(std::is_base_of_v<::vantage::Component, Type>,                            \
                  "VANTAGE_REGISTER(" #Type "): " #Type                                     \
                  " does not derive from vantage::Component");                              \
    static_assert(::vantage::ComponentAccess::declaresItself<Type>(),                       \
                  "VANTAGE_REGISTER(" #Type "): the class body of " #Type                   \
                  " needs VANTAGE_COMPONENT(" #Type ")");                                   \
    const ::vantage::TypeInfo& Type::vantageRegisteredType() {                              \
        using VantageDescribe = decltype(__VA_ARGS__);                                      \
        static_assert(std::is_invocable_v<VantageDescribe&, ::vantage::TypeBuilder<Type>&>, \
                      "VANTAGE_REGISTER(" #Type                                             \
                      ", describe): describe must be callable as "                          \
                      "describe(t), for example [](auto& t) { t.field(...); t.op(...); }"); \
        static const ::vantage::TypeInfo info = ::vantage::TypeBuilder<Type>::build(        \
            std::string(::vantage::unqualifiedTypeName(#Type)).c_str(), __VA_ARGS__);       \
        return info;                                                                        \
    }                                                                                       \
    [[maybe_unused]] static const ::vantage::TypeRegistrar VANTAGE_REGISTER_CONCAT(         \
        vantageRegistrar_, __COUNTER__)(&::vantage::ComponentAccess::registered<Type>);

// Use it at global scope, before the enum's codec is first used. List the names in enumerator
// order from 0: with "Low", "High" the text "High" reads as 1. At least one name is needed for
// std::array to deduce its type.
#define VANTAGE_ENUM_NAMES(Enum, ...)                   \
    template <>                                         \
    struct vantage::EnumNames<Enum> {                   \
        static constexpr std::array names{__VA_ARGS__}; \
    };
