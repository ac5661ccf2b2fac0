/*
 * Stores the registered component types and decodes JSON values into typed fields. readFields
 * matches each key of an object to a field and calls its read function, which leads to a codec
 * here or to a template in the header; described structs come back through readFields. The
 * FieldReader carries the current position, and its fail() throws, so code after a failed check
 * can rely on that check. References to objects are only queued here and are set when the reader's
 * deferred callbacks run. The OpArg conversions are defined here too.
 */
#include "engine/core/Registry.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/Log.h"

namespace vantage {
namespace {
// A function-local static is built on first call, so registrars running during static
// initialisation in other source files find it ready. std::less<> lets find() search by
// string_view without building a string.
std::map<std::string, TypeInfo, std::less<>>& types() {
    static std::map<std::string, TypeInfo, std::less<>> t;
    return t;
}

std::string typeOf(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary";
        case Json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

// A float field takes only what a float holds: 1e39 or an infinity is an error
// here, not a NaN somewhere later.
float finiteFloat(const Json& v, FieldReader& r) {
    const auto f = jsonFloat(v);
    if (!f) r.fail("number out of range: " + v.dump());
    return *f;
}

// Accepts minCount to N numbers and leaves the remaining elements of out as the caller set them,
// so a three-number colour keeps its alpha of 1. The index scope makes an error point at the
// element, not just the array.
template <size_t N>
void readFloats(float (&out)[N], const Json& v, FieldReader& r, const char* what, size_t minCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > N)
        r.fail(std::string("expected ") + what + ", found " + typeOf(v));
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) {
            FieldReader::Scope s(r, i);
            r.fail("expected a number, found " + typeOf(v[i]));
        }
        FieldReader::Scope s(r, i);
        out[i] = finiteFloat(v[i], r);
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void Registry::add(const TypeInfo& info) {
    // emplace leaves an existing entry alone, so on a duplicate name the first registration stays.
    // The map holds its own copy of info and its nodes do not move, so pointers handed out by
    // find() and all() survive later additions.
    auto [it, inserted] = types().emplace(info.name, info);
    if (!inserted) Log::error("component type registered twice: ", info.name);
}

const TypeInfo* Registry::find(std::string_view name) {
    auto it = types().find(name);
    return it == types().end() ? nullptr : &it->second;
}

// Map order makes the result sorted by type name.
std::vector<const TypeInfo*> Registry::all() {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : types())
        out.push_back(&info);
    return out;
}

int OpArg::asInt() const {
    if (auto* i = std::get_if<int>(&value)) return *i;
    // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (auto* f = std::get_if<float>(&value)) return int(std::lround(*f));
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    // atoi reads a leading number and gives 0 when there is none: "12px" is 12, "px" is 0.
    if (auto* s = std::get_if<std::string>(&value)) return std::atoi(s->c_str());
    return 0;
}
float OpArg::asFloat() const {
    if (auto* f = std::get_if<float>(&value)) return *f;
    if (auto* i = std::get_if<int>(&value)) return float(*i);
    if (auto* b = std::get_if<bool>(&value)) return *b ? 1.0f : 0.0f;
    if (auto* s = std::get_if<std::string>(&value)) return float(std::atof(s->c_str()));
    return 0.0f;
}
bool OpArg::asBool() const {
    if (auto* b = std::get_if<bool>(&value)) return *b;
    // Text is true only when it is exactly "true" or "1"; "yes" and "2" are false.
    if (auto* s = std::get_if<std::string>(&value)) return *s == "true" || *s == "1";
    return asInt() != 0;
}
std::string OpArg::asString() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
    // to_string prints six decimals, so 1.5 becomes "1.500000".
    if (auto* f = std::get_if<float>(&value)) return std::to_string(*f);
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    return {};
}

// Walks the keys present in the data, so a field the data leaves out keeps the value the object
// already had. The object must be of the type the fields were described for.
void readFields(const std::vector<FieldInfo>& fields, void* object, const Json& value,
                FieldReader& reader, std::string_view owner, bool allowExtraKeys) {
    if (!value.is_object()) reader.fail("expected an object, found " + typeOf(value));
    for (const auto& [key, v] : value.items()) {
        const FieldInfo* field = nullptr;
        for (const auto& f : fields)
            if (f.name == key) field = &f;
        if (!field) {
            if (allowExtraKeys) continue;
            FieldReader::Scope s(reader, key);
            reader.fail("unknown field '" + key + "' of " + std::string(owner));
        }
        FieldReader::Scope s(reader, key);
        field->read(object, v, reader);
    }
}

void FieldCodec<bool>::read(bool& out, const Json& v, FieldReader& r) {
    if (!v.is_boolean()) r.fail("expected a boolean, found " + typeOf(v));
    out = v.get<bool>();
}

void FieldCodec<int>::read(int& out, const Json& v, FieldReader& r) {
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) r.fail("integer out of range");
        out = int(n);
        return;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 is accepted as 3 while 3.5 fails, as does NaN, which never equals itself. An
        // infinity equals its own floor and is caught by the range check below; that check must
        // precede the cast, because converting an out-of-range double to int is undefined.
        if (d != std::floor(d)) r.fail("expected a whole number, found " + std::to_string(d));
        if (d < INT32_MIN || d > INT32_MAX) r.fail("integer out of range");
        out = int(d);
        return;
    }
    r.fail("expected an integer, found " + typeOf(v));
}

void FieldCodec<float>::read(float& out, const Json& v, FieldReader& r) {
    if (!v.is_number()) r.fail("expected a number, found " + typeOf(v));
    out = finiteFloat(v, r);
}

void FieldCodec<double>::read(double& out, const Json& v, FieldReader& r) {
    if (!v.is_number()) r.fail("expected a number, found " + typeOf(v));
    out = v.get<double>();
    if (!std::isfinite(out)) r.fail("number out of range: " + v.dump());
}

void FieldCodec<std::string>::read(std::string& out, const Json& v, FieldReader& r) {
    if (!v.is_string()) r.fail("expected a string, found " + typeOf(v));
    out = v.get<std::string>();
}

void FieldCodec<Vec2>::read(Vec2& out, const Json& v, FieldReader& r) {
    float f[2] = {0, 0};
    readFloats(f, v, r, "[x, y]", 2);
    out = {f[0], f[1]};
}

void FieldCodec<Vec3>::read(Vec3& out, const Json& v, FieldReader& r) {
    float f[3] = {0, 0, 0};
    readFloats(f, v, r, "[x, y, z]", 3);
    out = {f[0], f[1], f[2]};
}

void FieldCodec<Vec4>::read(Vec4& out, const Json& v, FieldReader& r) {
    float f[4] = {0, 0, 0, 0};
    readFloats(f, v, r, "[x, y, z, w]", 4);
    out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Quat>::read(Quat& out, const Json& v, FieldReader& r) {
    float f[4] = {0, 0, 0, 1};
    readFloats(f, v, r, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]", 3);
    // The squared length is compared, so 1e-12 refuses lengths under one millionth before
    // normalising.
    if (v.size() == 4 && f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3] < 1e-12f)
        r.fail("a rotation quaternion cannot be zero");
    // The data puts w last but the Quat constructor takes it first. [0, 0, 0, 2] normalises to the
    // identity.
    out = v.size() == 3 ? quatFromEuler({f[0], f[1], f[2]})
                        : glm::normalize(Quat(f[3], f[0], f[1], f[2]));
}

void FieldCodec<Color>::read(Color& out, const Json& v, FieldReader& r) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each pass reads the two digits after position i: "#FF8000" gives 255, 128 and 0,
            // stored as 1, about 0.502 and 0, and alpha stays 1. The length check above keeps s[i
            // + 2] in range. A non-hex digit only clears ok, and the computed values are then
            // unused.
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                c[i / 2] = float(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = {c[0], c[1], c[2], c[3]};
                return;
            }
        }
        r.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + s + "\"");
    }
    float f[4] = {1, 1, 1, 1};
    readFloats(f, v, r, "a colour [r, g, b] or [r, g, b, a]", 3);
    out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Rect>::read(Rect& out, const Json& v, FieldReader& r) {
    float f[4] = {0, 0, 0, 0};
    readFloats(f, v, r, "[x, y, width, height]", 4);
    out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& out, const Json& v, FieldReader& r) {
    if (v.is_null()) {
        out.reset();
        return;
    }
    std::string path;
    if (v.is_string())
        path = v.get<std::string>();
    else if (v.is_object() && v.contains("object") && v["object"].is_string() && v.size() == 1)
        path = v["object"].get<std::string>();
    else
        r.fail("expected an object path or {\"object\": path}, found " + typeOf(v));
    // The target may not exist yet, so the lookup waits. out and r are captured by reference and
    // must stay in place until runDeferred; the pointer is copied because the enclosing scopes
    // will have shortened it by then.
    r.defer([&out, &r, path, at = r.pointer] {
        GameObject* g = r.resolveObject(path);
        if (!g) r.failAt(at, "dangling reference to object '" + path + "'");
        out = g;
    });
}

// Integers are tested before numbers in general, because is_number is true for both: 3 stays an
// int, 3.0 becomes a float.
void FieldCodec<OpArg>::read(OpArg& out, const Json& v, FieldReader& r) {
    if (v.is_null())
        out = OpArg{};
    else if (v.is_boolean())
        out = OpArg(v.get<bool>());
    else if (v.is_number_integer())
        out = OpArg(v.get<int>());
    else if (v.is_number())
        out = OpArg(finiteFloat(v, r));
    else if (v.is_string())
        out = OpArg(v.get<std::string>());
    else
        r.fail("expected a boolean, number or string argument, found " + typeOf(v));
}

// Returns a position in names, so names must be listed in the order of the enumerator values from
// 0. With three names, the second gives 1 and the integer 3 is refused; with none, any integer
// from 0 to INT32_MAX passes and every string fails.
int readEnumValue(const Json& v, FieldReader& r, const char* const* names, size_t count) {
    if (v.is_number_integer()) {
        const auto n = v.get<int64_t>();
        if (n < 0 || (count && uint64_t(n) >= count) || n > INT32_MAX)
            r.fail("enumeration value out of range: " + v.dump());
        return int(n);
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        for (size_t i = 0; i < count; ++i)
            if (s == names[i]) return int(i);
        std::string known;
        for (size_t i = 0; i < count; ++i)
            known += (i ? ", " : "") + std::string(names[i]);
        r.fail("unknown value \"" + s + "\"" + (count ? " (one of " + known + ")" : ""));
    }
    r.fail("expected an enumeration name or integer, found " + typeOf(v));
}

ComponentRefTarget readComponentRefTarget(const Json& v, FieldReader& r) {
    // An empty component tells the caller to search by the field's own type.
    if (v.is_string()) return {v.get<std::string>(), {}};
    if (v.is_object() && v.contains("object") && v["object"].is_string()) {
        ComponentRefTarget target{v["object"].get<std::string>(), {}};
        for (const auto& [k, val] : v.items()) {
            if (k == "object") continue;
            if (k == "component" && val.is_string()) {
                target.component = val.get<std::string>();
                // The type name can be checked at once; whether the object has such a component is
                // known only when references are resolved.
                if (!Registry::find(target.component)) {
                    FieldReader::Scope s(r, "component");
                    r.fail("unknown component type '" + target.component + "'");
                }
                continue;
            }
            FieldReader::Scope s(r, k);
            r.fail("unexpected key in a component reference");
        }
        return target;
    }
    r.fail("expected an object path or {\"object\": path, \"component\": type}, found " +
           typeOf(v));
}

std::string readAssetName(const Json& v, FieldReader& r) {
    if (!v.is_string()) r.fail("expected an asset name, found " + typeOf(v));
    return v.get<std::string>();
}

void failUnknownAsset(FieldReader& r, const std::string& name) {
    r.fail("unknown asset '" + name + "'");
}

void requireArray(const Json& v, FieldReader& r) {
    if (!v.is_array()) r.fail("expected an array, found " + typeOf(v));
}

}  // namespace vantage
