#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace vantage {

// The game's sounds, synthesised rather than shipped: shots, reloads, steps,
// vehicles, ambience, interface ticks and short music loops. Deterministic
// (fixed seeds) and never above full scale. Also the loader behind
// `Assets::get<AudioClip>(name)`.
class SynthSounds {
public:
    static const std::vector<std::string>& names();
    // A freshly made clip; null (and a log line) for an unknown name.
    static std::shared_ptr<AudioClip> make(std::string_view name);
    // Installs the loader: each clip is made the first time it is asked for
    // (a scene's sources ask as it loads), so a level holds only the sounds it
    // names, never the menu's music.
    static void registerLoader();
};

}  // namespace vantage
