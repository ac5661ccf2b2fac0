/*
 * Turns a JSON document into an animator state machine held as flat lists that refer to each other
 * by index. load reads the file and hands it to parse, which takes parameters first, then states
 * with their clips, then the default state and the transitions, because later parts look up names
 * from earlier ones. A mistake in the document is thrown as a ParseError and leaves parse as a
 * LoadError, so a caller gets a complete controller or an error. A static initialiser registers
 * load with Assets.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/core/Assets.h"
#include "engine/core/JsonFile.h"

namespace vantage {
namespace {

// where is the slash-separated path of the bad value, such as /states/2/clip, and why is the
// reason. It does not derive from std::exception, so parse needs a separate handler for it.
struct ParseError {
    std::string where, why;
};

// at is the path of obj itself, empty for the document root. The result refers into obj, so the
// document must outlive it.
const Json& need(const Json& obj, const char* key, const std::string& at) {
    if (!obj.is_object() || !obj.contains(key))
        throw ParseError{at, std::string("missing \"") + key + "\""};
    return obj[key];
}

std::string needString(const Json& obj, const char* key, const std::string& at) {
    const Json& v = need(obj, key, at);
    if (!v.is_string()) throw ParseError{at + "/" + key, "expected a string"};
    return v.get<std::string>();
}

// Only a missing key gives the fallback; a value that is present but unusable is an error.
// Booleans become 1 or 0, so bool parameters and yes/no flags can share this reader: "default":
// true gives 1.0.
float optNumber(const Json& obj, const char* key, const std::string& at, float fallback) {
    if (!obj.contains(key)) return fallback;
    const Json& v = obj[key];
    if (v.is_boolean()) return v.get<bool>() ? 1.0f : 0.0f;
    const auto f = jsonFloat(v);
    if (!f) throw ParseError{at + "/" + key, "expected a number in a float's range"};
    return *f;
}

// The position of the word in names becomes the enum value: "less" is at index 3 of kModes, which
// is Mode::Less. An unknown word fails with the full list of accepted ones.
template <typename E, size_t N>
E pick(const std::string& word, const char* const (&names)[N], const std::string& at) {
    for (size_t i = 0; i < N; ++i)
        if (word == names[i]) return E(i);
    std::string list;
    for (const char* n : names)
        list += std::string(list.empty() ? "" : ", ") + n;
    throw ParseError{at, "unknown value '" + word + "' (one of " + list + ")"};
}

// Both tables must keep the order of their enums in the header, because pick casts the index. A
// new enum value needs its word at the same position.
const char* const kTypes[] = {"trigger", "bool", "int", "float"};
const char* const kModes[] = {"if", "ifNot", "greater", "less", "equals", "notEqual"};

}  // namespace

// Returns the position in parameters, or -1. parse uses it both to refuse duplicates and to
// resolve names in conditions, so the order of the list must not change once conditions refer to
// it.
int AnimatorController::parameterIndex(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return int(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

LoadResult<std::shared_ptr<AnimatorController>> AnimatorController::parse(const Json& doc,
                                                                          const std::string& file) {
    try {
        if (!doc.is_object()) throw ParseError{"", "expected an object"};
        auto c = std::make_shared<AnimatorController>();
        if (doc.contains("parameters")) {
            const Json& list = doc["parameters"];
            if (!list.is_array()) throw ParseError{"/parameters", "expected a list"};
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = "/parameters/" + std::to_string(i);
                Parameter p;
                p.name = needString(list[i], "name", at);
                p.type = pick<ParameterType>(needString(list[i], "type", at), kTypes, at + "/type");
                p.defaultValue = optNumber(list[i], "default", at, 0.0f);
                // Checked before the push, so the parameter cannot match itself.
                if (c->parameterIndex(p.name) >= 0)
                    throw ParseError{at + "/name", "duplicate parameter '" + p.name + "'"};
                c->parameters.push_back(p);
            }
        }
        const Json& states = need(doc, "states", "");
        // At least one state is required, which keeps the default index 0 valid when the document
        // names no defaultState.
        if (!states.is_array() || states.empty())
            throw ParseError{"/states", "expected a non-empty list"};
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string at = "/states/" + std::to_string(i);
            State s;
            s.name = needString(states[i], "name", at);
            if (c->stateIndex(s.name) >= 0)
                throw ParseError{at + "/name", "duplicate state '" + s.name + "'"};
            // A clip of null counts as no clip; such a state is allowed and keeps a null pointer.
            if (states[i].contains("clip") && !states[i]["clip"].is_null()) {
                const std::string clip = needString(states[i], "clip", at);
                auto loaded = Assets::load<AnimationClip>(clip);
                if (!loaded)
                    throw ParseError{at + "/clip",
                                     "unknown clip '" + clip + "' (" + loaded.error().what() + ")"};
                s.clip = *loaded;
                // The clip's own loop flag is the default here, and an explicit "loop" below
                // overrides it, so this order matters. A state with neither clip nor "loop" stays
                // looping.
                s.loop = s.clip->loop;
            }
            s.speed = optNumber(states[i], "speed", at, 1.0f);
            if (states[i].contains("loop")) s.loop = optNumber(states[i], "loop", at, 1.0f) != 0;
            c->states.push_back(std::move(s));
        }
        if (doc.contains("defaultState")) {
            const std::string name = needString(doc, "defaultState", "");
            // Looked up only after all states are read, so the name may refer to any of them.
            c->defaultState = c->stateIndex(name);
            if (c->defaultState < 0)
                throw ParseError{"/defaultState", "unknown state '" + name + "'"};
        }
        if (doc.contains("transitions")) {
            const Json& list = doc["transitions"];
            if (!list.is_array()) throw ParseError{"/transitions", "expected a list"};
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at = "/transitions/" + std::to_string(i);
                const Json& t = list[i];
                Transition tr;
                const std::string from = needString(t, "from", at);
                // "any" is tested before the lookup, because it and an unknown name would both
                // give -1; the check below rejects only the unknown name.
                tr.from = from == "any" ? -1 : c->stateIndex(from);
                if (from != "any" && tr.from < 0)
                    throw ParseError{at + "/from", "unknown state '" + from + "'"};
                const std::string to = needString(t, "to", at);
                tr.to = c->stateIndex(to);
                if (tr.to < 0) throw ParseError{at + "/to", "unknown state '" + to + "'"};
                // The key's presence switches the exit time on, so an exitTime of 0 still counts
                // as one.
                if (t.contains("exitTime")) {
                    tr.hasExitTime = true;
                    tr.exitTime = optNumber(t, "exitTime", at, 1.0f);
                }
                tr.canTransitionToSelf = optNumber(t, "canTransitionToSelf", at, 1.0f) != 0;
                if (t.contains("conditions")) {
                    const Json& conds = t["conditions"];
                    if (!conds.is_array()) throw ParseError{at + "/conditions", "expected a list"};
                    for (size_t k = 0; k < conds.size(); ++k) {
                        const std::string cat = at + "/conditions/" + std::to_string(k);
                        Condition cond;
                        const std::string param = needString(conds[k], "parameter", cat);
                        cond.parameter = c->parameterIndex(param);
                        if (cond.parameter < 0)
                            throw ParseError{cat + "/parameter",
                                             "unknown parameter '" + param + "'"};
                        // Without a mode the condition is a plain If, so {"parameter": "Walk"} is
                        // a complete condition.
                        cond.mode = conds[k].contains("mode")
                                        ? pick<Mode>(needString(conds[k], "mode", cat), kModes,
                                                     cat + "/mode")
                                        : Mode::If;
                        cond.threshold = optNumber(conds[k], "threshold", cat, 0.0f);
                        tr.conditions.push_back(cond);
                    }
                }
                // An empty "conditions" list counts as none, so it is accepted only together with
                // an exit time.
                if (tr.conditions.empty() && !tr.hasExitTime)
                    throw ParseError{at, "a transition needs a condition or an exit time"};
                c->transitions.push_back(std::move(tr));
            }
        }
        return c;
    } catch (const ParseError& e) {
        // The partly built controller is freed as the exception leaves the try block; only the
        // error gets out.
        return LoadError(file, e.where, e.why);
    } catch (const std::exception& e) {
        // Errors thrown by library calls carry no path, so the position is left empty.
        return LoadError(file, "", e.what());
    }
}

LoadResult<std::shared_ptr<AnimatorController>> AnimatorController::load(const std::string& name) {
    // The full path serves for reading and also names the source in parse errors.
    const std::string file = Assets::path("anim/" + name + ".json");
    auto doc = readJsonFile(file);
    if (!doc) return doc.error();
    return parse(*doc, file);
}

namespace {
// The initialiser runs the lambda once during static initialisation; the bool exists only to give
// it something to initialise.
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<AnimatorController>(&AnimatorController::load);
    return true;
}();
}  // namespace

}  // namespace vantage
