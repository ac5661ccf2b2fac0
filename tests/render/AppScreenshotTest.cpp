#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempDir.h"

namespace vantage::test {
namespace {

int run(const std::string& args) {
    const std::string command = std::string(VANTAGE_BINARY) + " " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool displayPresent() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

TEST(AppScreenshot, WritesThePictureOfTheLastFrame) {
    if (!displayPresent()) GTEST_SKIP() << "no display";
    const TempDir tmp;  // its own: one copy of the game at a time may hold a data folder
    const auto dir = tmp.path();
    const auto png = dir / "street.png";
    std::filesystem::remove(png);
    ASSERT_EQ(run("--scene RenderDemo --frames 2 --window 400x240 --seed 1 --data-dir " +
                  (dir / "data").string() + " --screenshot " + png.string()),
              0);
    SDL_Surface* image = IMG_Load(png.string().c_str());
    ASSERT_TRUE(image) << IMG_GetError();
    EXPECT_EQ(image->w, 400);
    EXPECT_EQ(image->h, 240);
    SDL_FreeSurface(image);

    // A place the picture cannot go is a failure, not a crash.
    EXPECT_EQ(run("--scene RenderDemo --frames 1 --window 160x120 --data-dir " +
                  (dir / "data").string() + " --screenshot /nonexistent/dir/x.png"),
              1);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vantage::test
