/*
 * Reads keyframe clips from JSON and poses a tree of transforms with them. load reads the file and
 * passes the document to parse, whose helpers throw on bad data; parse catches that and returns it
 * as a LoadError. apply finds the transform for each track, remembers it in a binding, samples the
 * keys at the given time and writes the local position, rotation and scale. Sampling uses a binary
 * search, so it depends on the ascending key times that parse insists on.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/StableMath.h"
#include "engine/core/Transform.h"

namespace vantage {
namespace {

// Carries a failure from the helpers up to parse. `where` is a path into the document, such as
// "/tracks/2/position/0/1" for the value of a key.
struct ParseError {
    std::string where, why;
};

// Takes exactly three numbers or throws, and the error names the component at fault: a bad y adds
// "/1" to `at`.
Vec3 readVec3(const Json& v, const std::string& at) {
    if (!v.is_array() || v.size() != 3) throw ParseError{at, "expected [x, y, z]"};
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const auto f = jsonFloat(v[size_t(i)]);
        if (!f)
            throw ParseError{at + "/" + std::to_string(i), "expected a number in a float's range"};
        out[i] = *f;
    }
    return out;
}

// A missing key gives an empty list, which apply takes to mean "leave this property alone".
// `convert` runs here, once per key, so rotations are turned from Euler angles into quaternions at
// load and not while posing.
template <typename T, typename Convert>
std::vector<std::pair<float, T>> readKeys(const Json& track, const char* key, const std::string& at,
                                          Convert convert) {
    std::vector<std::pair<float, T>> keys;
    if (!track.contains(key)) return keys;
    const Json& list = track[key];
    const std::string here = at + "/" + key;
    if (!list.is_array()) throw ParseError{here, "expected a list of [time, value]"};
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string k = here + "/" + std::to_string(i);
        const Json& e = list[i];
        if (!e.is_array() || e.size() != 2 || !e[0].is_number())
            throw ParseError{k, "expected [time, value]"};
        const auto time = jsonFloat(e[0]);
        if (!time) throw ParseError{k + "/0", "expected a number in a float's range"};
        const float t = *time;
        // Equal times are let through and make a jump: with keys at 0, 0.5, 0.5 and 1, the value
        // heads for the first 0.5 key and from t = 0.5 on starts at the second.
        if (t < 0 || (!keys.empty() && t < keys.back().first))
            throw ParseError{k, "key times must be ascending and not negative"};
        keys.emplace_back(t, convert(readVec3(e[1], k + "/1")));
    }
    return keys;
}

// `keys` must not be empty, as the first lines read its ends; apply checks that before calling.
template <typename T, typename Mix>
T sample(const std::vector<std::pair<float, T>>& keys, float t, Mix mix) {
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Both ends were dealt with above, so this finds neither the first key nor the end of the
    // list, and the key before it exists. With keys at 0 and 2, t = 0.5 mixes them by 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const std::pair<float, T>& k) { return v < k.first; });
    auto lo = hi - 1;
    const float span = hi->first - lo->first;
    return mix(lo->second, hi->second, span > 0 ? (t - lo->first) / span : 0.0f);
}

}  // namespace

LoadResult<std::shared_ptr<AnimationClip>> AnimationClip::parse(const Json& doc,
                                                                const std::string& file) {
    try {
        if (!doc.is_object()) throw ParseError{"", "expected an object"};
        auto clip = std::make_shared<AnimationClip>();
        float lastKey = 0;
        if (doc.contains("tracks")) {
            const Json& tracks = doc["tracks"];
            if (!tracks.is_array()) throw ParseError{"/tracks", "expected a list"};
            for (size_t i = 0; i < tracks.size(); ++i) {
                const std::string at = "/tracks/" + std::to_string(i);
                const Json& t = tracks[i];
                if (!t.is_object()) throw ParseError{at, "expected an object"};
                Track track;
                if (t.contains("path")) {
                    if (!t["path"].is_string()) throw ParseError{at + "/path", "expected a string"};
                    track.path = t["path"].get<std::string>();
                }
                // Both spellings of the root become the empty path, the one apply tests for.
                if (track.path == ".") track.path.clear();
                auto same = [](Vec3 v) { return v; };
                track.position = readKeys<Vec3>(t, "position", at, same);
                track.rotation = readKeys<Quat>(t, "rotation", at, quatFromEuler);
                track.scale = readKeys<Vec3>(t, "scale", at, same);
                for (const auto* k : {&track.position, &track.scale})
                    if (!k->empty()) lastKey = std::max(lastKey, k->back().first);
                if (!track.rotation.empty())
                    lastKey = std::max(lastKey, track.rotation.back().first);
                clip->tracks.push_back(std::move(track));
            }
        }
        // Without a "length" the clip ends at the latest key of any track: tracks ending at 0.4
        // and 0.9 give 0.9. No key later than 0 gives one second. The result has to be above zero
        // because Animator divides by it.
        clip->length = lastKey > 0 ? lastKey : 1.0f;
        if (doc.contains("length")) {
            const auto length = jsonFloat(doc["length"]);
            if (!length || *length <= 0) throw ParseError{"/length", "expected a positive number"};
            clip->length = *length;
        }
        if (doc.contains("loop")) {
            if (!doc["loop"].is_boolean()) throw ParseError{"/loop", "expected true or false"};
            clip->loop = doc["loop"].get<bool>();
        }
        return clip;
    } catch (const ParseError& e) {
        return LoadError(file, e.where, e.why);
    } catch (const std::exception& e) {
        return LoadError(file, "", e.what());
    }
}

// An error from reading the file is passed on as it is. The name is filled in here, on success,
// since parse is told the file and not the asset's name.
LoadResult<std::shared_ptr<AnimationClip>> AnimationClip::load(const std::string& name) {
    const std::string file = Assets::path("anim/clips/" + name + ".json");
    auto doc = readJsonFile(file);
    if (!doc) return doc.error();
    auto clip = parse(*doc, file);
    if (clip) (*clip)->name = name;
    return clip;
}

// Uses a throwaway binding, so each call looks up every path again. For posing frame after frame,
// keep a binding and call the other overload.
void AnimationClip::apply(Transform& root, float time) const {
    AnimationBinding once;
    apply(root, time, once);
}

void AnimationClip::apply(Transform& root, float time, AnimationBinding& binding) const {
    // A new binding has a null clip, so its first use always fills it. Later calls search again if
    // the clip, the root or the hierarchy version differs from the one noted.
    if (binding.clip != this || binding.root != &root ||
        binding.hierarchy != Transform::hierarchyVersion()) {
        binding.bones.clear();
        binding.found.clear();
        for (const Track& track : tracks) {
            Transform* t = track.path.empty() ? &root : root.find(track.path);
            // A track without a match still gets an entry, which keeps bones and found in step
            // with the track indices used below.
            binding.bones.emplace_back(t ? &t->gameObject() : nullptr);
            binding.found.push_back(t != nullptr);
        }
        binding.clip = this;
        binding.root = &root;
        binding.hierarchy = Transform::hierarchyVersion();
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        const Track& track = tracks[i];
        GameObject* bone = binding.bones[i].get();
        Transform* t = bone ? &bone->transform() : nullptr;
        // A bone destroyed since: whatever now answers to its path, as before.
        if (!t && binding.found[i]) t = root.find(track.path);
        if (!t) continue;  // a missing bone is not worth a crash or a log line per frame
        // Properties without keys are not written, so a track with rotations alone leaves the
        // bone's position and scale to whoever set them.
        if (!track.position.empty())
            t->setLocalPosition(sample(track.position, time,
                                       [](Vec3 a, Vec3 b, float f) { return glm::mix(a, b, f); }));
        if (!track.rotation.empty())
            t->setLocalRotation(sample(track.rotation, time,
                                       [](Quat a, Quat b, float f) { return slerp(a, b, f); }));
        if (!track.scale.empty())
            t->setLocalScale(sample(track.scale, time,
                                    [](Vec3 a, Vec3 b, float f) { return glm::mix(a, b, f); }));
    }
}

namespace {
// Runs during static initialisation, so the asset store learns how to load clips without a set-up
// call.
[[maybe_unused]] const bool registered = [] {
    Assets::registerLoader<AnimationClip>(&AnimationClip::load);
    return true;
}();
}  // namespace

}  // namespace vantage
