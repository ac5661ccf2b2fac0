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
    // Makes every clip and adds it to the assets under its name.
    static void registerAll();
};

}  // namespace vantage
