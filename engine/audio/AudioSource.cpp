/*
 * Translates a component's play, stop and seek calls into voice requests on Audio. The component
 * itself holds just the pause flag and a pending start position, which setTime fills when there is
 * no voice to move and the next play() uses up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage {

void AudioSource::play() {
    Audio& audio = Audio::get();
    // False spares running one-shots, while stop() passes true to end them too. This comes before
    // the clip check, so play() without a clip still ends the previous sound and clears the pause.
    audio.stopVoicesOf(*this, false);
    paused_ = false;
    if (!clip) {
        Log::error("AudioSource on '", gameObject().name(), "' has no clip to play");
        return;
    }
    audio.startVoice(*this, clip, startTime_, 1.0f, loop, false);
    // The pending position serves one play only; the next starts from 0 again.
    startTime_ = 0;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Log::error("AudioSource on '", gameObject().name(), "': one-shot without a clip");
        return;
    }
    // A negative scale becomes 0 instead of inverting the sound. The pause flag is left as it was.
    Audio::get().startVoice(*this, std::move(oneShot), 0, std::max(0.0f, volumeScale), false, true);
}

void AudioSource::stop() {
    if (Audio* audio = Audio::find()) audio->stopVoicesOf(*this, true);
    paused_ = false;
    startTime_ = 0;
}

void AudioSource::pause() {
    paused_ = true;
}
void AudioSource::unPause() {
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    const Audio* audio = Audio::find();
    return !paused_ && audio && audio->sourcePlaying(*this);
}

float AudioSource::time() const {
    const Audio* audio = Audio::find();
    const double t = audio ? audio->mainVoiceTime(*this) : -1.0;
    // A negative voice time means no main voice, so the pending start position is reported.
    return t >= 0 ? float(t) : startTime_;
}

void AudioSource::setTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    const float t = std::clamp(seconds, 0.0f, length);
    Audio* audio = Audio::find();
    if (!audio || !audio->seekMainVoice(*this, t)) startTime_ = t;
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    // During engine teardown there may be nothing left to stop.
    if (Engine::exists()) stop();
}

VANTAGE_REGISTER(AudioSource, [](auto& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("pitch", &AudioSource::pitch);
    t.field("loop", &AudioSource::loop);
    t.field("spatialBlend", &AudioSource::spatialBlend);
    t.field("playOnAwake", &AudioSource::playOnAwake);
    t.field("mute", &AudioSource::mute);
    t.field("minDistance", &AudioSource::minDistance);
    t.field("maxDistance", &AudioSource::maxDistance);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
    t.op("pause", &AudioSource::pause);
    t.op("unPause", &AudioSource::unPause);
})

}  // namespace vantage
