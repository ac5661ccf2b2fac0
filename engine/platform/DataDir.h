#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace vantage {

// The folder the game keeps its files in: the --data-dir value if given,
// else $XDG_DATA_HOME/vantage, else $HOME/.local/share/vantage.
//
// One copy of the game at a time owns a folder: resolving it takes an
// advisory lock on "vantage.lock" inside, held as long as any copy of this
// object lives. A second copy finds it taken().
class DataDir {
public:
    // Chooses, creates and locks the folder. usable() is false (with the
    // reason in problem(), also logged) when nothing can be kept there; a
    // read-only folder that holds a preference file is usable, to be read.
    static DataDir resolve(const std::string& requested);
    // The choice alone; empty when neither a request nor a home is known.
    static std::filesystem::path choose(const std::string& requested, const char* xdgDataHome,
                                        const char* home);

    bool usable() const { return usable_; }
    // Another copy of the game holds the folder; usable() is then false.
    bool taken() const { return taken_; }
    // Chosen with --data-dir: when it cannot be used that is the player's
    // error to hear about, not a reason to carry on in memory.
    bool requested() const { return requested_; }
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path prefsFile() const { return path_ / "prefs.sqlite3"; }
    std::filesystem::path logFile() const { return path_ / "vantage.log"; }
    std::filesystem::path lockFile() const { return path_ / "vantage.lock"; }
    std::filesystem::path notificationsFile() const { return path_ / "notifications.json"; }

private:
    void claim();
    void refuse(const std::string& why);

    std::filesystem::path path_;
    bool usable_ = false;
    bool taken_ = false;
    bool requested_ = false;
    std::string problem_;
    std::shared_ptr<const int> lock_;  // the locked file, closed with the last copy
};

}  // namespace vantage
