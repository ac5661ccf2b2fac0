/*
 * Forwards the static volume and pause calls to the object that Audio::get() returns, and tells it
 * when a listener component is enabled or disabled; no audio state is kept here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/Registry.h"

namespace vantage {

void AudioListener::setVolume(float volume) {
    Audio::get().setListenerVolume(volume);
}
float AudioListener::volume() {
    return Audio::get().listenerVolume();
}
void AudioListener::setPause(bool paused) {
    Audio::get().setPaused(paused);
}
bool AudioListener::pause() {
    return Audio::get().paused();
}

void AudioListener::onEnable() {
    Audio::get().setListener(this);
}
void AudioListener::onDisable() {
    Audio::get().clearListener(this);
}

VANTAGE_REGISTER(AudioListener, [](auto&) {})

}  // namespace vantage
