#pragma once
#include <cstdint>

namespace vantage {

// The per-frame hooks, as bits of TypeInfo::frameHooks.
enum FrameHook : uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
inline constexpr int kFrameHookCount = 3;

}  // namespace vantage
