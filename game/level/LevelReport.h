#pragma once
#include <nlohmann/json.hpp>
#include <string>

namespace vantage::game {

// What a run of a level came to, for `--report json` and scripted checks:
// the level statistics, the result, the player's state, the progress keys
// and the end panel's heading and cause.
class LevelReport {
public:
    // `scene` is the active scene's name.
    static nlohmann::json collect(const std::string& scene);
    // "complete", "fail" or "none" (no level controller, or still playing).
    static std::string result();
};

}  // namespace vantage::game
