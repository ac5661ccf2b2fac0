#include "engine/platform/DataDir.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace vantage {
namespace fs = std::filesystem;

namespace {

// Relative XDG values are to be ignored, as are empty ones.
bool absoluteSetting(const char* value) {
    return value && *value && fs::path(value).is_absolute();
}

}  // namespace

fs::path DataDir::choose(const std::string& requested, const char* xdgDataHome, const char* home) {
    if (!requested.empty()) return fs::path(requested);
    if (absoluteSetting(xdgDataHome)) return fs::path(xdgDataHome) / "vantage";
    if (home && *home) return fs::path(home) / ".local" / "share" / "vantage";
    return {};
}

DataDir DataDir::resolve(const std::string& requested) {
    DataDir dir;
    dir.path_ = choose(requested, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (dir.path_.empty()) {
        Log::error("data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
        return dir;
    }
    std::error_code ec;
    fs::create_directories(dir.path_, ec);
    const std::string why = ec ? ec.message() : "not a folder";
    if (!fs::is_directory(dir.path_, ec)) {
        Log::error("data folder: cannot use ", dir.path_.string(), ": ", why);
        return dir;
    }
    dir.usable_ = true;
    return dir;
}

}  // namespace vantage
