#include <gtest/gtest.h>

#include "engine/core/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's D-Bus connection (video and audio start-up) lives as long as the
// process; it is the system's allocation, not ours.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through the capture; keep stderr quiet unless asked.
    if (!std::getenv("VANTAGE_TEST_LOG")) vantage::Log::setStderr(false);
    return RUN_ALL_TESTS();
}
