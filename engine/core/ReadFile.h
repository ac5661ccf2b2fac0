#pragma once
#include <cstddef>
#include <string>

#include "engine/core/LoadError.h"

namespace vantage {

// The most any single data or input file may hold.
inline constexpr size_t kMaxFileBytes = size_t(16) << 20;

// Reads a whole file that is a regular file of at most `maxBytes`. Anything
// else is a LoadError naming the file: missing, unreadable, a folder, a FIFO,
// a device (nothing is read from it, and opening never blocks), or too large.
LoadResult<std::string> readRegularFile(const std::string& path, size_t maxBytes = kMaxFileBytes);

}  // namespace vantage
