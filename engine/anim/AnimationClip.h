#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonFile.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {

class AnimationClip;
class GameObject;
class Transform;

// The transforms a clip's tracks move under one root, found by path once and
// kept by the player until the clip, the root or any parent link changes, so
// posing a frame compares no names.
struct AnimationBinding {
    const AnimationClip* clip = nullptr;
    const Transform* root = nullptr;
    uint64_t hierarchy = 0;
    std::vector<Ref<GameObject>> bones;  // one per track
    std::vector<bool> found;
};

// Keyframe tracks on child transforms by path ("" or "." is the root), as an
// asset: assets/anim/clips/<name>.json =
//   {"length": 1.0, "loop": true, "tracks": [{"path": "LeftArm",
//     "position": [[t, [x, y, z]], ...], "rotation": [[t, [ex, ey, ez]], ...],
//     "scale": [[t, [x, y, z]], ...]}]}
// Positions and scales interpolate linearly, rotations (Euler degrees in the
// data) by slerp; before the first key and after the last the end keys hold.
class AnimationClip {
public:
    struct Track {
        std::string path;
        std::vector<std::pair<float, Vec3>> position;
        std::vector<std::pair<float, Quat>> rotation;
        std::vector<std::pair<float, Vec3>> scale;
    };

    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Track> tracks;

    // assets/anim/clips/<name>.json.
    static LoadResult<std::shared_ptr<AnimationClip>> load(const std::string& name);
    // `file` names the source in errors.
    static LoadResult<std::shared_ptr<AnimationClip>> parse(const Json& doc,
                                                            const std::string& file);

    // Poses the transforms under `root` as at `time` seconds.
    void apply(Transform& root, float time) const;
    void apply(Transform& root, float time, AnimationBinding& binding) const;
};

}  // namespace vantage
