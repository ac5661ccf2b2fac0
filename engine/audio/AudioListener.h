#pragma once
#include "engine/core/Component.h"

namespace vantage {

// The ears of the scene, usually on the main camera: spatial sources are heard
// relative to it. The global volume and pause apply to every source.
class AudioListener : public Component {
    VANTAGE_COMPONENT(AudioListener)
public:
    static void setVolume(float volume);
    static float volume();
    static void setPause(bool paused);
    static bool pause();

    void onEnable() override;
    void onDisable() override;
};

}  // namespace vantage
