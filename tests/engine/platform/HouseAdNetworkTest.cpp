/*
 * Drives the house advert network through an engine's frame loop, with load times, fills and
 * failures set by a script. Most tests build a Net, which joins engine, network and event
 * recorder, run some frames, and then check the recorded events, the overlay objects or the time
 * scale. Loads are answered on later frames, so a test has to run frames between asking and
 * checking. Script parsing and picture painting are called directly, without an engine.
 */
#include "engine/platform/HouseAdNetwork.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Picture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vantage {
namespace {

// Turns each event into one line of text, so tests can compare both order and content. The
// callbacks capture this, so the recorder must stay at its address while the network can still
// call them.
struct Recorder {
    std::vector<std::string> lines;
    AdEvents events() {
        AdEvents e;
        e.loaded = [this](AdFormat f) {
            lines.push_back(std::string("loaded ") + adFormatName(f));
        };
        e.loadFailed = [this](AdFormat f, const std::string& why) {
            lines.push_back(std::string("failed ") + adFormatName(f) + ": " + why);
        };
        e.closed = [this](AdFormat f) {
            lines.push_back(std::string("closed ") + adFormatName(f));
        };
        e.rewardEarned = [this] { lines.push_back("reward"); };
        return e;
    }
};

struct Net {
    explicit Net(AdNetworkScript script = {}) : network(engine, script) {
        // The time scale is shared by the whole process. Setting it to 1 here and in the
        // destructor keeps a test that ends with an advert still open from handing its stopped
        // clock to the next one.
        Time::setTimeScale(1);
        network.setEvents(recorder.events());
    }
    ~Net() { Time::setTimeScale(1); }
    // Turns seconds into frames at 60 per second, rounded to the nearest: 0.2 s becomes int(12.5),
    // which is 12 frames.
    void runFor(float s) { engine.runFrames(int(s * 60 + 0.5f)); }
    void start() {
        network.initialize({});
        runFor(0.2f);
    }
    // Declared before the network that is built on it, so the engine is constructed first and
    // destroyed last.
    Engine engine;
    HouseAdNetwork network;
    Recorder recorder;
};

TEST(HouseAdNetworkTest, LoadsAnswerAfterTheirScriptedTimeFilledOrNot) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        for (bool fill : {true, false}) {
            SCOPED_TRACE(std::string(adFormatName(format)) + (fill ? " filled" : " unfilled"));
            AdNetworkScript script;
            script.loadSeconds[size_t(format)] = 1.0f;
            script.fill[size_t(format)] = fill;
            Net n(script);
            // Asked before initialize(), a load must still answer, and with a failure. It must not
            // stay silent or wait for the start.
            n.network.load(format);
            n.runFor(0.2f);
            EXPECT_TRUE(n.recorder.lines.back().starts_with("failed")) << "not initialised yet";
            n.recorder.lines.clear();
            n.start();
            n.network.load(format);
            n.network.load(format);  // while loading: nothing more
            // The second load must neither add an answer nor restart the wait. 0.8 s is 48 frames,
            // short of the scripted 60, and the next 0.4 s brings the total to 72, so exactly one
            // line is due by then.
            n.runFor(0.8f);
            EXPECT_TRUE(n.recorder.lines.empty());
            n.runFor(0.4f);
            ASSERT_EQ(n.recorder.lines.size(), 1u);
            EXPECT_EQ(n.recorder.lines[0],
                      fill ? std::string("loaded ") + adFormatName(format)
                           : std::string("failed ") + adFormatName(format) + ": no fill");
            EXPECT_EQ(n.network.ready(format), fill);
            EXPECT_EQ(n.network.show(format), fill);
            EXPECT_FALSE(n.network.ready(format)) << "a shown advert is used up";
        }
    }
}

TEST(HouseAdNetworkTest, SmallFormatsSitAtTheirPositionAboveEveryCanvas) {
    struct Case {
        AdFormat format;
        AdPosition position;
        Vec2 anchor;
        Vec2 size;  // reference units: 1.5 per density-independent pixel
    };
    // At 1.5 units per pixel, the 480 by 75 banner is 320 by 50 density-independent pixels, and
    // 450 by 375 is 300 by 250. Anchors are fractions of the parent with y pointing up, so Bottom
    // is (0.5, 0) and TopLeft is (0, 1).
    const Case cases[] = {
        {AdFormat::Banner, AdPosition::Bottom, {0.5f, 0}, {480, 75}},
        {AdFormat::MediumRectangle, AdPosition::TopLeft, {0, 1}, {450, 375}},
        {AdFormat::MediumRectangle, AdPosition::Center, {0.5f, 0.5f}, {450, 375}},
    };
    for (const Case& c : cases) {
        Net n;
        n.start();
        // No load() comes first: showAt() starts the load itself, and the overlay appears once
        // that is done, here within 30 frames.
        n.network.showAt(c.format, c.position);
        EXPECT_FALSE(n.network.overlay(c.format)) << "it loads first";
        n.runFor(0.5f);
        GameObject* view = n.network.overlay(c.format);
        ASSERT_TRUE(view);
        const auto* rect = view->getComponent<RectTransform>();
        EXPECT_EQ(rect->anchorMin.x, c.anchor.x);
        EXPECT_EQ(rect->anchorMin.y, c.anchor.y);
        EXPECT_EQ(rect->sizeDelta.x, c.size.x);
        EXPECT_EQ(rect->sizeDelta.y, c.size.y);
        const GameObject* root = n.engine.world().find(HouseAdNetwork::kRootName);
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->keepAlive());
        EXPECT_EQ(root->getComponent<Canvas>()->sortingOrder, HouseAdNetwork::kSortingOrder);
        n.network.hide(c.format);
        EXPECT_FALSE(n.network.overlay(c.format));
    }
}

TEST(HouseAdNetworkTest, AVideoCountsDownPausesTheGameAndPaysOnlyAtItsEnd) {
    Net n;
    n.start();
    n.network.load(AdFormat::Rewarded);
    n.runFor(1);
    // A scale other than 1 lets the last check tell a restored value from a plain reset to 1.
    Time::setTimeScale(0.5f);
    ASSERT_TRUE(n.network.show(AdFormat::Rewarded));
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // Looks the text up afresh at each call, so it needs the overlay to be open at that moment.
    const auto countdown = [&] {
        return n.network.overlay(AdFormat::Rewarded)
            ->child("Countdown")
            ->getComponent<Text>()
            ->text;
    };
    EXPECT_EQ(countdown(), "Reward in 6 s");
    EXPECT_TRUE(n.network.closeButtonShown()) << "a video can always be skipped";
    // The countdown goes on although the time scale is 0, so it must not use scaled time. After
    // 3.5 s of the 6, 2.5 s remain, which is shown rounded up as 3.
    n.runFor(3.5f);
    EXPECT_EQ(countdown(), "Reward in 3 s");
    EXPECT_EQ(std::count(n.recorder.lines.begin(), n.recorder.lines.end(), "reward"), 0);
    // 6.5 s have now passed, beyond the 6 s length. The reward is paid at that point, once, and
    // not when the advert is closed.
    n.runFor(3);
    EXPECT_EQ(countdown(), "Reward earned");
    EXPECT_EQ(std::count(n.recorder.lines.begin(), n.recorder.lines.end(), "reward"), 1);
    n.network.closeFullScreen();
    EXPECT_EQ(n.recorder.lines.back(), "closed rewarded");
    EXPECT_EQ(Time::timeScale(), 0.5f) << "the game's own time scale comes back";
}

TEST(HouseAdNetworkTest, APlayTestScriptClosesFullScreenAdvertsByItself) {
    AdNetworkScript script;
    script.autoCloseAfter = 2;
    Net n(script);
    n.start();
    n.network.load(AdFormat::Rewarded);
    n.runFor(1);
    ASSERT_TRUE(n.network.show(AdFormat::Rewarded));
    // 126 frames are just past the 2 s limit but well short of the 6 s a video needs by default,
    // so the advert closes without a reward.
    n.runFor(2.1f);
    EXPECT_FALSE(n.network.overlay(AdFormat::Rewarded));
    EXPECT_EQ(n.recorder.lines.back(), "closed rewarded");
    EXPECT_EQ(std::count(n.recorder.lines.begin(), n.recorder.lines.end(), "reward"), 0);

    // A preview opens by itself over whatever runs, with nobody asking.
    AdNetworkScript preview;
    preview.preview = int(AdFormat::Interstitial);
    Net p(preview);
    // Neither start() nor load() has been called. The overlay is still absent after 234 frames and
    // present after 276, so it opens between 3.9 and 4.6 s.
    p.runFor(3.9f);
    EXPECT_FALSE(p.network.overlay(AdFormat::Interstitial)) << "nobody started the network";
    p.runFor(0.7f);
    EXPECT_TRUE(p.network.overlay(AdFormat::Interstitial));
}

TEST(HouseAdNetworkTest, TheConsentFormShowsUntilAnswered) {
    for (bool required : {true, false}) {
        AdNetworkScript script;
        script.consentRequired = required;
        Net n(script);
        std::vector<std::string> answers;
        const auto record = [&answers](const std::string& e) { answers.push_back(e); };
        n.network.requestConsentInfoUpdate(record);
        n.runFor(0.3f);
        n.network.loadAndShowConsentFormIfRequired(record);
        n.runFor(0.1f);
        EXPECT_EQ(n.network.consentFormShowing(), required);
        if (required) {
            ASSERT_TRUE(n.engine.world().find("HouseAds/Consent/Card/Accept"));
            // Only the information update has called back so far. The form's own callback waits
            // until the form is answered.
            EXPECT_EQ(answers.size(), 1u);
            n.network.answerConsent(false);
            EXPECT_FALSE(n.network.personalised());
            n.network.loadAndShowConsentFormIfRequired(record);
            n.runFor(0.1f);
            EXPECT_FALSE(n.network.consentFormShowing()) << "answered once in this run";
        }
        // With a form there are three callbacks: the update, the answered form, and the repeated
        // request that finds it already answered. Without one there are two, as the form request
        // calls back with nothing shown.
        EXPECT_EQ(answers, std::vector<std::string>(required ? 3 : 2, ""));
    }
}

TEST(HouseAdNetworkTest, PlayTestSpecsAreReadOrRefused) {
    struct Case {
        const char* setting;
        bool ok;
    };
    // Items are separated by commas, and one bad item refuses the whole setting, even an empty one
    // as in "load=1,,fill=1". A preview takes a full-screen format such as rewarded but not
    // banner.
    const Case cases[] = {{"", true},
                          {"load=2,fill=0", true},
                          {"nofill=rewarded", true},
                          {"nofill=medium-rectangle,close=3", true},
                          {"video=4,consent=error,offline", true},
                          {"preview=rewarded", true},
                          {"preview=banner", false},
                          {"load=-1", false},
                          {"fill=2", false},
                          {"nofill=popup", false},
                          {"close=", false},
                          {"load=1,,fill=1", false},
                          {"volume=3", false}};
    for (const Case& c : cases) {
        AdNetworkScript s;
        std::string error;
        EXPECT_EQ(AdNetworkScript::parse(c.setting, s, error), c.ok) << c.setting;
        EXPECT_EQ(error.empty(), c.ok) << c.setting;
    }
    AdNetworkScript s;
    std::string error;
    // load names no format and is read back here through the banner's entry. nofill clears only
    // the format it names, so Rewarded keeps its default fill.
    ASSERT_TRUE(AdNetworkScript::parse("load=2,nofill=app-open,close=1.5,offline", s, error));
    EXPECT_EQ(s.loadSeconds[size_t(AdFormat::Banner)], 2.0f);
    EXPECT_FALSE(s.fill[size_t(AdFormat::AppOpen)]);
    EXPECT_TRUE(s.fill[size_t(AdFormat::Rewarded)]);
    EXPECT_EQ(s.autoCloseAfter, 1.5f);
    EXPECT_TRUE(s.offline);
}

TEST(HouseAdNetworkTest, PicturesArePaintedTheSameEachTimeAndDifferByMotif) {
    AdCreative rifle{"RIFLE", "", {}, {}, AdCreative::Motif::Rifle};
    AdCreative target{"TARGET", "", {}, {}, AdCreative::Motif::Target};
    const auto a = HouseAdNetwork::paint(rifle, 96, 54, 3);
    const auto b = HouseAdNetwork::paint(rifle, 96, 54, 3);
    const auto c = HouseAdNetwork::paint(target, 96, 54, 3);
    // Four bytes per pixel make 96 * 54 * 4 = 20736 bytes. Equal arguments must give equal bytes,
    // so painting cannot depend on the clock or on unseeded random numbers.
    ASSERT_EQ(a->rgba.size(), size_t(96 * 54 * 4));
    EXPECT_EQ(a->rgba, b->rgba);
    EXPECT_NE(a->rgba, c->rgba);
}

}  // namespace
}  // namespace vantage
