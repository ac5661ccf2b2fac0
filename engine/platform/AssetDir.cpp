#include "engine/platform/AssetDir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

namespace vantage {

std::string AssetDir::choose(const char* environment, const std::string& executableDir,
                             const std::string& builtIn) {
    if (environment && *environment) return environment;
    if (!executableDir.empty()) {
        // A folder counts only with the scene list in it: a stray "assets"
        // beside the binary must not hide the real data.
        const std::filesystem::path beside = std::filesystem::path(executableDir) / "assets";
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside / "scenes" / "build.json", ec))
            return beside.string();
    }
    return builtIn;
}

std::string AssetDir::resolve() {
    std::string executableDir;
    if (char* base = SDL_GetBasePath()) {
        executableDir = base;
        SDL_free(base);
    }
    return choose(std::getenv("VANTAGE_ASSETS"), executableDir, VANTAGE_ASSET_DIR);
}

}  // namespace vantage
