// The preference file is outside input: whatever is on the disk at start.
// Each input is the whole database file; the store opens it, reads, writes
// and closes it as the game would.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {

// Writes each input as a database file into a temporary folder, then opens, reads and changes it
// through the store. The folder is made on first use, shared by all inputs of the process and
// removed at exit.
const std::filesystem::path& folder() {
    static const std::filesystem::path made = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vantage-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    // Registered after `made` is built, so the handler runs before that path is destroyed and can
    // still use it.
    static const bool cleanedAtExit = [] {
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(folder(), ec);
        });
        return true;
    }();
    (void)cleanedAtExit;
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        vantage::Log::setEnabled(false);
        return true;
    }();
    (void)quiet;
    std::error_code ec;
    // Side files left by the last database go too, so one input can't affect the next.
    for (const auto& old : std::filesystem::directory_iterator(folder(), ec))
        std::filesystem::remove_all(old.path(), ec);
    const std::filesystem::path file = folder() / "prefs.sqlite3";
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the store opens the file.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), long(size));
    {
        const auto store = vantage::SqlitePreferenceStore::open(file);
        for (const char* key : {"Totalcashquillfen", "Gunsunlockedquillfen", "Coins"}) {
            if (store->hasKey(key)) (void)store->getInt(key, -1);
            (void)store->getString(key, "d");
        }
        // Declared after the store, so it is destroyed first, while the store still exists.
        vantage::PreferenceStore::Batch batch(*store);
        store->setInt("Totalcashquillfen", store->getInt("Totalcashquillfen") + 1);
        store->setString("Gunsunlockedquillfen", "1");
    }
    return 0;
}
