#pragma once
#include <cstdint>
#include <string>

#include "app/AppOptions.h"

namespace vantage::test {

// A run of one level with a seed of its own choosing over its own data
// folder, as `--level L --seed S --data-dir D [--headless]` gives it.
inline app::AppOptions levelOptions(int level, uint64_t seed, std::string dataDir,
                                    bool headless = true) {
    app::AppOptions options;
    options.headless = headless;
    options.level = level;
    options.seed = seed;
    options.seedGiven = true;
    options.dataDir = std::move(dataDir);
    return options;
}

}  // namespace vantage::test
