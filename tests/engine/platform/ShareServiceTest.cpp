/*
 * Shares text through two services: the clipboard one, which needs SDL's video system, and the
 * engine's default, which records what it is given.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/ShareService.h"

namespace vantage {
namespace {

TEST(ShareServiceTest, TheClipboardTakesTheTextOnlyWithAWindow) {
    ClipboardShare clipboard;
    // Refusal can be checked only while video is off, as another test may have started it.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        EXPECT_FALSE(clipboard.share("Vantage"));
    }
    if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no display for the clipboard";
    EXPECT_TRUE(clipboard.share("Play Vantage: market://details?id=com.vantage.sniper"));
    char* text = SDL_GetClipboardText();
    EXPECT_STREQ(text, "Play Vantage: market://details?id=com.vantage.sniper");
    // SDL hands out a copy that the caller must free.
    SDL_free(text);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(ShareServiceTest, TheEngineAlwaysHasAShareService) {
    Engine engine;
    ShareService& standIn = ShareService::get();
    EXPECT_EQ(&standIn, &ShareService::get());
    EXPECT_TRUE(standIn.share("x"));
    // The cast relies on the default being a RecordingShare.
    EXPECT_EQ(static_cast<RecordingShare&>(standIn).shared, std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace vantage
