/*
 * Checks which links an opener accepts and what it does with the ones it refuses or fails to
 * launch. The first test asks `allowed` alone, so nothing is opened. The second goes through
 * `open` and compares its result with the recorded launches and the captured log. The last one
 * takes the opener from a running engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"

namespace vantage {
namespace {

TEST(UrlOpenerTest, OnlyWebAndStoreLinksWithoutShellSyntaxPass) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://play.example/store/apps/details?id=com.vantage.sniper", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Path#frag", true},
        {"market://details?id=com.vantage.sniper", true},
        {"https://example.com/a%20b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"JavaScript://x", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"data:text/html,hi", false},
        {"ftp://example.com/x", false},
        {"market:details", false},
        {"market://", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@evil.example/", false},
        {"https://example.com/$(reboot)", false},
        {"https://example.com/`id`", false},
        {"https://example.com/;rm", false},
        {"https://example.com/a|b", false},
        // '&' only separates query fields: the opener gets the link as one argument.
        {"https://example.com/?a=1&b=2", true},
        {"market://details?id=com.vantage.sniper&referrer=menu", true},
        {"https://example.com/a&&reboot", true},
        {"https://example.com/?a=1&b=$(reboot)", false},
        {"https://user@evil.example/?a=1&b=2", false},
        {"https://example.com/a b", false},
        {"https://example.com/a\nb", false},
        {"https://example.com/'x'", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://ex\xc3\xa4mple.com/", false},
        {"", false},
        {"//example.com", false},
    };
    // The store scheme is passed in here, which is why the market links in the table can pass.
    const RecordingUrlOpener opener("market");
    for (const Case& c : cases)
        EXPECT_EQ(opener.allowed(c.url), c.allowed) << c.url;
    // The characters are all plain, so only length can refuse this link: the prefix puts it 20
    // over kMaxLength.
    EXPECT_FALSE(opener.allowed("https://example.com/" + std::string(UrlOpener::kMaxLength, 'a')));
    // Another build's store scheme is just another scheme.
    EXPECT_FALSE(RecordingUrlOpener("itms-apps").allowed("market://details?id=x"));
    EXPECT_TRUE(RecordingUrlOpener("itms-apps").allowed("itms-apps://apps.example/app/id1"));
}

TEST(UrlOpenerTest, RefusedLinksAreLoggedAndNeverLaunched) {
    Log::setCapture(true);
    // Drops text captured earlier, so the searches below see only this test's messages.
    Log::takeCaptured();
    RecordingUrlOpener opener;
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_NE(Log::takeCaptured().find("link refused: \"javascript:alert(1)\""), std::string::npos);

    EXPECT_TRUE(opener.open("https://example.com/x"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.com/x"});
    // An allowed link can still fail to launch; `open` then returns false too, and only the log
    // message tells the two cases apart.
    opener.failLaunch = true;
    EXPECT_FALSE(opener.open("https://example.com/y"));
    EXPECT_NE(Log::takeCaptured().find("could not be opened"), std::string::npos);
    Log::setCapture(false);
}

TEST(UrlOpenerTest, TheBuildNamesTheStoreSchemeAndTheEngineAlwaysHasAnOpener) {
    EXPECT_STREQ(UrlOpener::buildStoreScheme(), "market");
    // The engine has to exist before the opener is asked for.
    Engine engine;
    UrlOpener& standIn = UrlOpener::get();
    EXPECT_EQ(&standIn, &UrlOpener::get());
    EXPECT_TRUE(standIn.open("market://details?id=com.vantage.sniper"));
    // The cast holds only while this build's engine installs a RecordingUrlOpener. A count of one
    // also needs its list to start empty.
    EXPECT_EQ(static_cast<RecordingUrlOpener&>(standIn).opened.size(), 1u);
}

}  // namespace
}  // namespace vantage
