/*
 * Converts a play position between seconds and a fraction of the clip's length; no clip counts as
 * zero length.
 */
#include "engine/anim/ClipState.h"

#include "engine/anim/AnimationClip.h"

namespace vantage {

float ClipState::length() const {
    return clip ? clip->length : 0.0f;
}

float ClipState::normalizedTime() const {
    const float len = length();
    return len > 0.0f ? time / len : 0.0f;
}

void ClipState::setNormalizedTime(float t) {
    time = t * length();
}

}  // namespace vantage
