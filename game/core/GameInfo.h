#pragma once

namespace vantage::game {

// Identity of the game, used by the platform layer.
struct GameInfo {
    static constexpr const char* kDisplayName = "Vantage";
    static constexpr const char* kPackageId = "com.vantage.sniper";
};

}  // namespace vantage::game
