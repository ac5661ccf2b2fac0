#pragma once
#include <filesystem>
#include <string>

namespace vantage {

// The folder the game keeps its files in: the --data-dir value if given,
// else $XDG_DATA_HOME/vantage, else $HOME/.local/share/vantage.
class DataDir {
public:
    // Chooses and creates the folder; usable() is false (and an error logged)
    // when there is none to be had.
    static DataDir resolve(const std::string& requested);
    // The choice alone; empty when neither a request nor a home is known.
    static std::filesystem::path choose(const std::string& requested, const char* xdgDataHome,
                                        const char* home);

    bool usable() const { return usable_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path prefsFile() const { return path_ / "prefs.sqlite3"; }
    std::filesystem::path logFile() const { return path_ / "vantage.log"; }

private:
    std::filesystem::path path_;
    bool usable_ = false;
};

}  // namespace vantage
