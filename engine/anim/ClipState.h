#pragma once
#include <memory>
#include <string>

namespace vantage {

class AnimationClip;

// One named clip of a ClipPlayer with its own play position and speed.
struct ClipState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float time = 0.0f;
    float speed = 1.0f;
    bool playing = false;

    float length() const;
    float normalizedTime() const;
    void setNormalizedTime(float t);
};

}  // namespace vantage
