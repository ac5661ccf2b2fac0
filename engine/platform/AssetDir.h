#pragma once
#include <string>

namespace vantage {

// Where the game's data lives on this machine. The platform decides, not the
// engine: VANTAGE_ASSETS if set, else an `assets` folder beside the
// executable (an installed copy), else the source tree's folder the build
// was made from. A phone build unpacks its packaged data and names that.
class AssetDir {
public:
    static std::string resolve();
    // The choice alone, from the environment's value, the executable's
    // folder (may be empty) and the built-in folder.
    static std::string choose(const char* environment, const std::string& executableDir,
                              const std::string& builtIn);
};

}  // namespace vantage
