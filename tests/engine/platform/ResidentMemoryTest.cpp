#include <gtest/gtest.h>

#include <string>

#include "engine/platform/ResidentMemory.h"

namespace vantage::test {
namespace {

std::string mapping(const std::string& path, const std::string& rss) {
    return "7f94e1c00000-7f94e837c000 r-xp 00000000 fe:00 332525      " + path +
           "\nSize:  105968 kB\nRss:  " + rss + "\nPss:  99 kB\n";
}

TEST(ResidentMemoryTest, CountsOnlyTheDriversLibraries) {
    struct Case {
        const char* what;
        std::string smaps;
        uint64_t kb;
    };
    const Case cases[] = {
        {"the compiler and the rasteriser",
         mapping("/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1", "49148 kB") +
             mapping("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "5028 kB") +
             mapping("/usr/lib/x86_64-linux-gnu/libgallium-24.2.so", "10 kB"),
         49148 + 5028 + 10},
        {"the game, its heap and other libraries",
         mapping("/work/build/app/vantage", "3000 kB") + mapping("[heap]", "40000 kB") +
             mapping("/usr/lib/x86_64-linux-gnu/libSDL2-2.0.so.0", "1400 kB") +
             "7f94d4001000-7f94d47f9000 rw-p 00000000 00:00 0\nRss:  8156 kB\n",
         0},
        {"a replaced library and a vendor driver",
         mapping("/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 (deleted)", "400 kB") +
             mapping("/vendor/lib64/egl/libGLES_mali.so", "7 kB"),
         407},
        {"figures it cannot read",
         mapping("/usr/lib/libLLVM.so", "12x kB") + mapping("/usr/lib/libLLVM.so", "5 MB") +
             mapping("/usr/lib/libLLVM.so", "") +
             mapping("/usr/lib/libLLVM.so", "9999999999999 kB"),
         0},
        {"a mapping with few fields, then the heap",
         "7f94e1c00000-7f94e837c000 r-xp 00000000 fe:00 332525 /usr/lib/libLLVM.so\nRss: 8 kB" +
             std::string("\n") + mapping("[heap]", "100 kB"),
         8},
        {"empty", "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResidentMemory::driverLibraryKb(c.smaps), c.kb) << c.what;
}

}  // namespace
}  // namespace vantage::test
