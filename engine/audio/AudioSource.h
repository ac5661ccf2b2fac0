#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace vantage {

// Plays clips from its object. A spatial source (`spatialBlend` > 0) fades with
// distance from the listener (full within `minDistance`, min/d beyond, no further
// fall past `maxDistance`) and pans to its side. Timing follows the frame's real
// time: a clip ends after its length divided by the pitch; loops never end.
class AudioSource : public Component {
    VANTAGE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    float spatialBlend = 0.0f;
    bool playOnAwake = true;
    bool mute = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Plays `clip` from the start (or from a position set while stopped).
    void play();
    // Plays another clip over whatever plays, without touching `clip` or `time`.
    void playOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    bool isPaused() const { return paused_; }
    // True while the clip or a one-shot plays (and the source is not paused).
    bool isPlaying() const;
    // Play position of `clip` in seconds.
    float time() const;
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;

private:
    bool paused_ = false;
    float startTime_ = 0;
};

}  // namespace vantage
