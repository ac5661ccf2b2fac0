/*
 * Exercises the advert facade on a complete rig: a test sets the network script, the reachability
 * answer or the switches, makes a call, runs frames so that loads, videos and timers advance, and
 * then reads the network's overlays and counts. Each rig has an engine of its own, and tests about
 * several runs of the game pass one preference store to a new rig per run. Shows come after
 * startAds(), which gives the first loads two seconds to answer. The consent tests skip that call,
 * because what starts the adverts is the thing they check.
 */
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "AdsRig.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/FakeLoading.h"
#include "game/ads/GDPRAndATT.h"
#include "game/ui/ToastHandler.h"
#include "support/TempDir.h"

namespace vantage::game {
namespace {

// One row per advert format for the gating tests. The gate is a pointer to member rather than an
// address, so it can be applied to whichever handler a rig holds at the moment.
struct Offer {
    const char* name;
    bool RemoteConfigHandler::*gate;
    AdFormat format;
    std::function<void(AD_Wrapper&)> call;
};

// AdsRig::kSwitches has six switches and this table five rows: RewardedInterstitialAd has no offer
// here. A new format is covered by both gating tests once it gets a row with its own switch.
const Offer kOffers[] = {
    {"interstitial", &RemoteConfigHandler::InterstitialAd, AdFormat::Interstitial,
     [](AD_Wrapper& w) { w.ShowInterstitial(); }},
    {"rewarded", &RemoteConfigHandler::RewardedAd, AdFormat::Rewarded,
     [](AD_Wrapper& w) { w.ShowRewarded([] {}); }},
    {"banner", &RemoteConfigHandler::BannerAd, AdFormat::Banner,
     [](AD_Wrapper& w) {
         w.ShowBanner(AD_Wrapper::AdPosition::Bottom, AD_Wrapper::AdSize::Banner);
     }},
    {"medium rectangle", &RemoteConfigHandler::MRECAd, AdFormat::MediumRectangle,
     [](AD_Wrapper& w) { w.ShowMREC(AD_Wrapper::AdPosition::TopLeft); }},
    {"app-open", &RemoteConfigHandler::AppOpenAd, AdFormat::AppOpen,
     [](AD_Wrapper& w) { w.ShowAppOpen(); }},
};

TEST(AD_WrapperTest, EveryCallIsGatedByReachabilityAndItsSwitch) {
    // Open is the baseline and the next two each shut one gate. OtherSwitchesOff shuts the five
    // switches that are not the offer's own, which shows that a call reads its own switch and not
    // a neighbour's.
    enum class Closed { Open, Unreachable, SwitchOff, OtherSwitchesOff };
    for (const Offer& offer : kOffers) {
        for (Closed closed :
             {Closed::Open, Closed::Unreachable, Closed::SwitchOff, Closed::OtherSwitchesOff}) {
            SCOPED_TRACE(std::string(offer.name) + " case " + std::to_string(int(closed)));
            // A new rig for each of the 5 x 4 combinations keeps counts and open overlays of one
            // case out of the next.
            AdsRig rig;
            rig.startAds();
            // The gates close only after startAds(), when the first loads have had time to answer.
            // A missing advert then points to the gate and not to an empty network.
            if (closed == Closed::Unreachable) rig.reach->value = NetworkReachability::NotReachable;
            if (closed == Closed::SwitchOff) rig.switches->*offer.gate = false;
            if (closed == Closed::OtherSwitchesOff)
                for (bool RemoteConfigHandler::*on : AdsRig::kSwitches)
                    if (on != offer.gate) rig.switches->*on = false;
            offer.call(*rig.ads);
            rig.runFor(1);
            const bool open = closed == Closed::Open || closed == Closed::OtherSwitchesOff;
            // The count would catch an advert that was shown and taken down again within the
            // second, and the overlay check one that was counted but is not on screen.
            EXPECT_EQ(rig.network->shownCount(offer.format), open ? 1 : 0);
            EXPECT_EQ(rig.network->overlay(offer.format) != nullptr, open);
            // The facade's own counter moves only for a call that passes the gates, so a refused
            // call must leave it at 0.
            if (offer.format == AdFormat::Interstitial) {
                EXPECT_EQ(rig.ads->interstitialCallCount, open ? 1 : 0);
            }
        }
    }
}

TEST(AD_WrapperTest, WithoutSwitchesOrNetworkNothingShows) {
    AdsRig rig;
    // This happens before startAds(), so the facade also has to start without the handler. The
    // pointer must not be used again until it gets a new component further down.
    rig.engine.world().destroy(rig.switches);  // no remote switch source at all
    rig.startAds();
    for (const Offer& offer : kOffers)
        offer.call(*rig.ads);
    rig.runFor(1);
    for (const Offer& offer : kOffers)
        EXPECT_EQ(rig.network->shownCount(offer.format), 0) << offer.name;
    // A facade without a network logs and carries on.
    rig.engine.services().remove<AdNetwork>();
    // With all switches back on, only the removed network can explain that nothing shows. The
    // rig's shared pointer keeps that network alive, so its counts can still be read.
    rig.switches = rig.object->addComponent<RemoteConfigHandler>();
    for (bool RemoteConfigHandler::*on : AdsRig::kSwitches)
        rig.switches->*on = true;
    for (const Offer& offer : kOffers)
        offer.call(*rig.ads);
    rig.runFor(1);
    for (const Offer& offer : kOffers)
        EXPECT_EQ(rig.network->shownCount(offer.format), 0) << offer.name;
}

// The rewarded pattern every offer follows.
TEST(AD_WrapperTest, RewardedVideosPayOnlyForAVideoWatchedToItsEnd) {
    // Each row describes the first offer only; the second half of the loop plays one more video on
    // the same rig and expects exactly one more payment.
    struct Case {
        const char* name;
        bool filled;
        int reports;    // how often the network says the video finished
        float closeAt;  // seconds after opening the player closes it; < 0: at its end
        int expectedPaid;
    };
    const Case cases[] = {
        {"watched to the end", true, 1, -1, 1},
        {"completion reported twice", true, 2, -1, 1},
        {"closed early", true, 1, 2.0f, 0},
        {"no video loaded", false, 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkScript script;
        // The rig's constructor hands the script to the network, so the script is filled in first.
        // Later changes have to go through network->script().
        script.fill[size_t(AdFormat::Rewarded)] = c.filled;
        script.rewardReports = c.reports;
        AdsRig rig(script);
        rig.startAds();
        Log::setCapture(true);
        // Throws away what was captured so far, so that the search below can only match what
        // ShowRewarded logs.
        Log::takeCaptured();
        int paid = 0;
        rig.ads->ShowRewarded([&paid] { ++paid; });
        const bool opened = rig.network->overlay(AdFormat::Rewarded) != nullptr;
        EXPECT_EQ(opened, c.filled);
        if (!c.filled) {
            EXPECT_NE(Log::takeCaptured().find("Rewarded ad is not ready yet."), std::string::npos);
        }
        if (opened) {
            // The runs below still advance the video while the time scale is 0, so its countdown
            // must not depend on scaled time.
            EXPECT_EQ(Time::timeScale(), 0.0f) << "the game waits under the video";
            if (c.closeAt >= 0) {
                rig.runFor(c.closeAt);
                EXPECT_GT(rig.network->videoSecondsLeft(), 0.0f);
                rig.network->closeFullScreen();
            } else {
                // The extra 0.2 s is 12 frames, enough to get past the video's last frame whatever
                // the rounding.
                rig.runFor(rig.network->script().videoSeconds + 0.2f);
                EXPECT_EQ(paid, c.expectedPaid) << "paid as the video ends, before the close";
                rig.network->closeFullScreen();
            }
            EXPECT_EQ(Time::timeScale(), 1.0f);
        }
        // Two more seconds bring out a late or second payment, and give the load that follows a
        // close time to answer.
        rig.runFor(2);
        EXPECT_EQ(paid, c.expectedPaid);
        Log::setCapture(false);
        // A close or a miss asks for the next video: a moment later an offer plays.
        rig.network->script().fill[size_t(AdFormat::Rewarded)] = true;
        // Up to here the unfilled row's script gave it no rewarded video, so it needs a new
        // request now that fill is true. The other rows rely on the request that the close made.
        if (!c.filled) rig.controller->RequestRewardedAd();
        rig.runFor(2);
        EXPECT_TRUE(rig.network->ready(AdFormat::Rewarded));
        rig.ads->ShowRewarded([&paid] { ++paid; });
        rig.runFor(rig.network->script().videoSeconds + 0.2f);
        // Exactly one more: the earlier callback must not run again with the new one. In the row
        // with two reports the count goes from 1 to 2, although this video is reported twice as
        // well.
        EXPECT_EQ(paid, c.expectedPaid + 1);
    }
}

TEST(AD_WrapperTest, ClosedAdvertsLoadTheNextAndAppOpenHandsOverToTheBanner) {
    AdsRig rig;
    rig.startAds();
    rig.ads->ShowInterstitial();
    ASSERT_TRUE(rig.network->overlay(AdFormat::Interstitial));
    rig.runFor(1);
    EXPECT_FALSE(rig.network->closeButtonShown()) << "the close button waits a few seconds";
    // Closing while the button is hidden has no effect, so the overlay must survive this call.
    // After 2.5 s more, 3.5 s in all, the button is there and the same call works.
    rig.network->closeFullScreen();
    EXPECT_TRUE(rig.network->overlay(AdFormat::Interstitial));
    rig.runFor(2.5f);
    ASSERT_TRUE(rig.network->closeButtonShown());
    rig.network->closeFullScreen();
    EXPECT_FALSE(rig.network->overlay(AdFormat::Interstitial));
    // A shown advert is used up. Nothing is ready until the load started by the close answers,
    // which happens within the next second.
    EXPECT_FALSE(rig.network->ready(AdFormat::Interstitial));
    rig.runFor(1);
    EXPECT_TRUE(rig.network->ready(AdFormat::Interstitial));

    rig.ads->ShowAppOpen();
    ASSERT_TRUE(rig.network->overlay(AdFormat::AppOpen));
    EXPECT_FALSE(rig.network->overlay(AdFormat::Banner));
    rig.network->closeFullScreen();
    rig.runFor(1);
    EXPECT_TRUE(rig.network->overlay(AdFormat::Banner)) << "the banner follows the app-open advert";
    // With the banner switch off the hand-over shows nothing.
    rig.network->hide(AdFormat::Banner);
    rig.switches->BannerAd = false;
    rig.controller->RequestAppOpenAd();
    rig.runFor(1);
    rig.ads->ShowAppOpen();
    rig.network->closeFullScreen();
    rig.runFor(1);
    EXPECT_FALSE(rig.network->overlay(AdFormat::Banner));
}

TEST(AD_WrapperTest, AnAppOpenAdvertOlderThanFourHoursIsReplacedNotShown) {
    AdsRig rig;
    double now = 1000;
    // The controller reads the time through this function, so adding to now ages a loaded advert
    // without running hours of frames. It is set before startAds() so that the load is stamped by
    // the same clock that later judges its age.
    rig.controller->clock = [&now] { return now; };
    rig.startAds();
    ASSERT_TRUE(rig.network->ready(AdFormat::AppOpen));
    // 14401 s, one second over the limit. The refused show also asks for the replacement that is
    // ready a second later.
    now += 4 * 3600 + 1;
    rig.ads->ShowAppOpen();
    EXPECT_FALSE(rig.network->overlay(AdFormat::AppOpen));
    rig.runFor(1);
    ASSERT_TRUE(rig.network->ready(AdFormat::AppOpen)) << "a fresh one was loaded";
    // 14340 s after the replacement was loaded, a minute inside the limit. Counted from the first
    // load it would be 28741 s, so this also shows that the new load got a new time stamp.
    now += 4 * 3600 - 60;
    rig.ads->ShowAppOpen();
    EXPECT_TRUE(rig.network->overlay(AdFormat::AppOpen));
}

TEST(AD_WrapperTest, FakeLoadingFillsBesideAMediumRectangleThenRunsItsAction) {
    for (bool interShow : {false, true}) {
        SCOPED_TRACE(interShow ? "with interstitial" : "without");
        AdsRig rig;
        rig.startAds();
        GameObject* panel = GameObject::create("FakeLoading");
        // The panel stays inactive until its slider and listener are set, so the component cannot
        // start filling without them.
        panel->setActive(false);
        auto* slider = GameObject::create("Bar", &panel->transform())->addComponent<Slider>();
        auto* loading = panel->addComponent<FakeLoading>();
        loading->fillSlider = slider;
        int done = 0;
        loading->Action.addListener([&done] { ++done; });
        rig.ads->FakeLoadingPanel = loading;
        rig.ads->ShowFakeLoading(interShow);
        rig.runFor(2.5f);
        // Half full after 2.5 s means about 5 s for the whole bar, and the tolerance of 0.05
        // allows a quarter of a second. The next run ends at 5.5 s, past the end of the fill.
        EXPECT_NEAR(slider->value, 0.5f, 0.05f);
        EXPECT_TRUE(rig.network->overlay(AdFormat::MediumRectangle));
        EXPECT_EQ(done, 0);
        rig.runFor(3);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FLOAT_EQ(slider->value, 1.0f);
        EXPECT_FALSE(rig.network->overlay(AdFormat::MediumRectangle));
        EXPECT_EQ(done, 1);
        EXPECT_EQ(rig.network->shownCount(AdFormat::Interstitial), interShow ? 1 : 0);
    }
}

// Consent is asked once across runs; adverts start after it or 3 s after boot.
TEST(AD_WrapperTest, ConsentIsAskedOnceAcrossRunsAndStartsTheAdverts) {
    // The store outlives both rigs. A new engine with the same saved values is what makes the
    // second block a second run of the game.
    auto store = std::make_shared<MemoryPreferenceStore>();
    const auto boot = [](AdsRig& rig) { return rig.object->addComponent<GDPRAndATT>(); };
    {
        AdsRig rig({}, store);
        boot(rig);
        rig.runFor(1);
        ASSERT_TRUE(rig.network->consentFormShowing());
        // Showing the form saves nothing; only the answer writes the 1 that spares the next run
        // the question.
        EXPECT_EQ(store->getInt("GDPRConsent", 0), 0);
        rig.network->answerConsent(true);
        rig.runFor(0.1f);
        EXPECT_EQ(store->getInt("GDPRConsent", 0), 1);
        EXPECT_FALSE(rig.ads->isInitializationDone);
        rig.runFor(1.1f);
        EXPECT_TRUE(rig.ads->isInitializationDone) << "1 s after consent";
    }
    {
        AdsRig rig({}, store);
        GDPRAndATT* consent = boot(rig);
        // The stored 1 completes consent without a form. The adverts are up by 1.5 s, before the 3
        // s fallback could have started them.
        rig.runFor(0.5f);
        EXPECT_FALSE(rig.network->consentFormShowing());
        EXPECT_TRUE(consent->consentComplete);
        rig.runFor(1);
        EXPECT_TRUE(rig.ads->adsInitialized);
    }
}

TEST(AD_WrapperTest, ConsentFailuresAndOptionsStillStartAdvertsOnTime) {
    struct Case {
        const char* name;
        bool updateFails;
        GDPRAndATT::LoadOption option;
        bool flowControl;
        bool startedAt4s;
    };
    // None of these rows answers the form. Flow control is the only setting that keeps the adverts
    // from starting by themselves.
    const Case cases[] = {
        {"unanswered form", false, GDPRAndATT::LoadOption::GDPR, false, true},
        {"update fails", true, GDPRAndATT::LoadOption::GDPR, false, true},
        {"tracking option", false, GDPRAndATT::LoadOption::ATT, false, true},
        {"flow control holds them", false, GDPRAndATT::LoadOption::GDPR, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdNetworkScript script;
        script.consentError = c.updateFails;
        AdsRig rig(script);
        Log::setCapture(true);
        Log::takeCaptured();
        GameObject* o = GameObject::create("Consent");
        // The object is inactive while the options are set, so the component's start-up reads
        // these values and not its defaults.
        o->setActive(false);
        auto* consent = o->addComponent<GDPRAndATT>();
        consent->firstLoadOption = c.option;
        consent->use_AdsFlowControl = c.flowControl;
        o->setActive(true);
        // One second past the 3 s fallback, so the started rows have had time to finish
        // initialization.
        rig.runFor(4);
        const std::string log = Log::takeCaptured();
        Log::setCapture(false);
        EXPECT_EQ(rig.ads->isInitializationDone, c.startedAt4s);
        // Without an answer nothing is saved, so a later run would ask again.
        EXPECT_EQ(rig.prefs->getInt("GDPRConsent", 0), 0);
        EXPECT_FALSE(consent->consentComplete);
        if (c.updateFails || c.option == GDPRAndATT::LoadOption::ATT) {
            EXPECT_NE(log.find("consent: "), std::string::npos) << log;
        }
        EXPECT_EQ(rig.network->consentFormShowing(),
                  !c.updateFails && c.option == GDPRAndATT::LoadOption::GDPR);
    }
}

TEST(AD_WrapperTest, TheFirstInstallIsRecordedOnceAcrossRuns) {
    test::TempDir dir;
    const auto events = dir.path() / Analytics::kFileName;
    auto store = std::make_shared<MemoryPreferenceStore>();
    for (int run = 0; run < 2; ++run) {
        AdsRig rig({}, store, events);
        rig.startAds();
        EXPECT_TRUE(rig.analytics->initialized());
        // events() holds only what this run recorded, so the second run has none, while the file
        // collects the lines of both runs.
        EXPECT_EQ(rig.analytics->events().size(), run == 0 ? 1u : 0u);
    }
    std::ifstream in(events);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        const auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["event"], "App_First_Install");
        // The bound fits seconds counted from 1970 and not seconds since the engine started, so
        // the event must carry calendar time.
        EXPECT_GT(j["time"].get<double>(), 1.6e9);
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(store->getInt("FirstTimeUser", 0), 1);
}

TEST(AD_WrapperTest, TheAppOpenSwitchOffStillRecordsTheFirstInstall) {
    AdsRig rig;
    // Set before startAds(), because the loads are requested while the adverts start. The install
    // event must not depend on the app-open load.
    rig.ads->showAppOpen = false;
    rig.startAds();
    EXPECT_FALSE(rig.network->ready(AdFormat::AppOpen));
    EXPECT_EQ(rig.analytics->events(), std::vector<std::string>{"App_First_Install"});
}

// The manager's own video offer and the delayed-callback services.
TEST(AD_WrapperTest, TheManagersVideoOfferToastsOnlyWhenRewarded) {
    for (bool switchOn : {true, false}) {
        SCOPED_TRACE(switchOn ? "switch on" : "switch off");
        AdsRig rig;
        rig.startAds();
        // The switch changes after startAds(), so both rows have had the same chance to load a
        // video and differ only in the gate.
        rig.switches->RewardedAd = switchOn;
        GameObject* toast = GameObject::create("Toast");
        toast->setKeepAlive(true);  // the manager opens the menu scene meanwhile
        auto* toaster = toast->addComponent<ToastHandler>();
        auto* label = GameObject::create("Label", &toast->transform())->addComponent<Text>();
        toaster->ToastTxt = label;
        auto* manager = rig.object->addComponent<AdManager>();
        manager->ShowRewardVideoAd();
        EXPECT_EQ(rig.network->overlay(AdFormat::Rewarded) != nullptr, switchOn);
        // The video is never closed here, so the toast has to come from its end and not from the
        // close.
        rig.runFor(rig.network->script().videoSeconds + 0.5f);
        EXPECT_EQ(toast->activeSelf(), switchOn);
        EXPECT_EQ(label->text, switchOn ? " Rewarded " : "");
    }
}

TEST(AD_WrapperTest, APendingVideoCallbackRunsOnceAndIsReplacedByALaterOne) {
    AdsRig rig;
    auto* manager = rig.object->addComponent<AdManager>();
    std::vector<std::string> calls;
    manager->ShowRewardVideoWithCallback([&calls](bool r) { calls.push_back(r ? "a:1" : "a:0"); });
    manager->ShowRewardVideoWithCallback([&calls](bool r) { calls.push_back(r ? "b:1" : "b:0"); });
    EXPECT_TRUE(calls.empty()) << "storing the callback shows no video";
    // The second request has replaced a, so the first report runs b with true and uses it up. The
    // second report finds nothing stored, which leaves b:1 as the only entry.
    manager->VideoWatchedSuccessfully(true);
    manager->VideoWatchedSuccessfully(true);
    EXPECT_EQ(calls, std::vector<std::string>{"b:1"});
}

}  // namespace
}  // namespace vantage::game
