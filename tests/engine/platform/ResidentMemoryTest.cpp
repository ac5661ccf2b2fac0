/*
 * Feeds hand-written text in the layout of Linux's /proc/self/smaps to two parsers: one adds up
 * the resident memory of graphics driver libraries, the other lists file mappings whose pages can
 * be dropped and read back from disk. The last test then works on the real process: it measures
 * its clean pages, releases them and measures again. Text that cannot be understood must add
 * nothing to either result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ReadFile.h"
#include "engine/platform/ResidentMemory.h"

namespace vantage::test {
namespace {

// Builds one smaps entry: the header with the path, then its figures. The unit is part of rss, so
// a case can pass a wrong one. Pss is a fixed 99 kB, which would show up in the sum if the wrong
// line were read.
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
    // A "(deleted)" suffix does not stop a library from counting: 400 + 7 = 407. A figure with
    // stray characters, another unit, no digits or too large a number counts as 0. In the case
    // with few fields the heap's 100 kB must not be added to the library before it, so the answer
    // is 8 and not 108.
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

// Like mapping(), but takes the whole header and adds the two figures that tell whether a page
// still equals its file: Private_Dirty and Anonymous.
std::string entry(const std::string& header, const std::string& rss, const std::string& anonymous,
                  const std::string& dirty = "0 kB") {
    return header + "\nSize:  64 kB\nRss:  " + rss + "\nPrivate_Dirty:  " + dirty +
           "\nAnonymous:  " + anonymous + "\nLocked:  0 kB\n";
}

TEST(ResidentMemoryTest, OnlyMappingsHoldingNothingButTheirFileAreClean) {
    using Range = ResidentMemory::Range;
    struct Case {
        const char* what;
        std::string smaps;
        std::vector<Range> clean;
    };
    const std::string lib = " 00000000 fe:00 332525   /usr/lib/libLLVM.so";
    // A range is listed when it is private, not writable, backed by a file that still exists, has
    // resident pages, and shows zero for both dirty and anonymous memory. An entry without an
    // Anonymous line is left out, not taken as zero. The unreadable ranges are one that ends
    // before it begins, one with a "g" among its hex digits, one whose end exceeds 64 bits, and
    // one with "rx" for its permissions.
    const Case cases[] = {
        {"code and read-only data of a library",
         entry("7f0000000000-7f0000010000 r-xp" + lib, "40 kB", "0 kB") +
             entry("7f0000010000-7f0000020000 r--p" + lib, "8 kB", "0 kB"),
         {{0x7f0000000000, 0x7f0000010000, 40}, {0x7f0000010000, 0x7f0000020000, 8}}},
        {"a relocated table, copied on write",
         entry("7f0000000000-7f0000010000 r--p" + lib, "40 kB", "40 kB"),
         {}},
        {"dirty though not counted anonymous",
         entry("7f0000000000-7f0000010000 r--p" + lib, "40 kB", "0 kB", "4 kB"),
         {}},
        {"writable data, shared memory, the heap, the kernel's page, a deleted file",
         entry("7f0000000000-7f0000010000 rw-p" + lib, "40 kB", "0 kB") +
             entry("7f0000000000-7f0000010000 r--s 00000000 00:01 9   /dev/shm/x", "40 kB",
                   "0 kB") +
             entry("55bd6fbd3000-55bd6fbe3000 r--p 00000000 00:00 0   [heap]", "40 kB", "0 kB") +
             entry("7ffd00000000-7ffd00002000 r-xp 00000000 00:00 0   [vdso]", "8 kB", "0 kB") +
             entry("7f0000000000-7f0000010000 r-xp 00000000 fe:00 7   /usr/lib/libold.so (deleted)",
                   "40 kB", "0 kB"),
         {}},
        {"nothing resident, or no word on its own pages",
         entry("7f0000000000-7f0000010000 r-xp" + lib, "0 kB", "0 kB") +
             "7f0000010000-7f0000020000 r-xp" + lib + "\nRss:  8 kB\n",
         {}},
        {"ranges and figures it cannot read",
         entry("7f0000010000-7f0000000000 r-xp" + lib, "8 kB", "0 kB") +
             entry("7f00000g0000-7f0000020000 r-xp" + lib, "8 kB", "0 kB") +
             entry("7f0000000000-17f00000000000000 r-xp" + lib, "8 kB", "0 kB") +
             entry("7f0000000000-7f0000010000 r-xp" + lib, "8 kB", "x kB") +
             entry("7f0000000000-7f0000010000 rx" + lib, "8 kB", "0 kB"),
         {}},
    };
    for (const Case& c : cases) {
        const auto got = ResidentMemory::cleanFileMappings(c.smaps);
        // Stops here on a different count, since the loop below indexes both lists with one i.
        ASSERT_EQ(got.size(), c.clean.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].begin, c.clean[i].begin) << c.what;
            EXPECT_EQ(got[i].end, c.clean[i].end) << c.what;
            EXPECT_EQ(got[i].residentKb, c.clean[i].residentKb) << c.what;
        }
    }
}

// Sums this process's own mappings with the parser tested above, so the measurement follows the
// same rules before and after the release.
uint64_t cleanResidentKb() {
    uint64_t kb = 0;
    for (const auto& r :
         ResidentMemory::cleanFileMappings(*readRegularFile("/proc/self/smaps", 8 << 20)))
        kb += r.residentKb;
    return kb;
}

// This test program's own code is mapped from files: letting it go leaves
// far less resident, and what runs next is mapped back and runs.
TEST(ResidentMemoryTest, LettingCleanPagesGoLeavesTheProcessRunning) {
    const uint64_t before = cleanResidentKb();
    // With less than 1 MiB to let go, halving would prove little.
    ASSERT_GT(before, 1024u);
    const uint64_t released = ResidentMemory::releaseCleanFilePages();
    EXPECT_GT(released, before / 2);
    // Half and not zero: the code that runs and measures brings some of its pages back.
    EXPECT_LT(cleanResidentKb(), before / 2);
    std::vector<std::string> words = {"still", "running"};
    EXPECT_EQ(words[0] + " " + words[1], "still running");
}

}  // namespace
}  // namespace vantage::test
