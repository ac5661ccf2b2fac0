#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through the capture; keep stderr quiet unless asked.
    if (!std::getenv("VANTAGE_TEST_LOG")) vantage::Log::setStderr(false);
    return RUN_ALL_TESTS();
}
