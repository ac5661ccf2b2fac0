/*
 * Drives the manager that opens the menu, the pop-ups and the advert occasions, and reads back the
 * lists it keeps of them. Boot adds the manager, the document reader and the callbacks to an
 * advert rig and notes when the menu loads. Tests then change the live record, report pages or
 * actions through RunActions and run frames for the timed parts. The manager is reached through
 * static members, so only one Boot exists at a time. Tests that depend on rotation or arming run a
 * few frames first, because the first activation resets that state.
 */
#include "game/ads/AdManager.h"

#include <algorithm>

#include "AdsRig.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "game/ads/Ad_Configs.h"
#include "game/ads/CallbacksController.h"
#include "game/config/XMLReader.h"
#include "game/core/Upgradepage.h"

namespace vantage::game {
namespace {

// A boot: the advert rig, the reader beside the manager (no address set, so
// it reads nothing by itself) and a record of when the menu scene went live.
struct Boot : AdsRig {
    Boot() {
        // The reader has a kept-alive object of its own, so it survives the menu scene load just
        // as the manager does.
        GameObject* remote = GameObject::create("RemoteConfig");
        remote->setKeepAlive(true);
        reader = remote->addComponent<XMLReader>();
        manager = object->addComponent<AdManager>();
        object->addComponent<CallbacksController>();
        listener =
            SceneManager::get().addSceneLoadedListener([this](int index, const std::string&) {
                // Scene index 1 counts as the menu. Each load adds an entry, so a second opening
                // shows up as a second time.
                if (index == 1) menuLoads.push_back(Time::time());
            });
    }
    // The listener captures this, so it has to go before the Boot does; a later scene load would
    // otherwise call into a dead object.
    ~Boot() { SceneManager::get().removeSceneLoadedListener(listener); }
    // The reader has applied a document, as its start-up routine ends.
    void documentArrives() {
        // The flag is set before the call, so the manager already finds the document marked as
        // loaded.
        reader->IsXmlDataLoaded = true;
        XMLReader::adManager.LoadFirstScene();
    }
    // Returns the manager's own record and not a copy, so a test's edits count from the next
    // report on.
    Ad_Configs& record() { return manager->configs(); }
    // Counts repeats, so a pop-up opened twice gives 2 and not merely "was opened".
    int opened(const std::string& popUp) const {
        return int(std::count(manager->popUpsOpened.begin(), manager->popUpsOpened.end(), popUp));
    }

    XMLReader* reader = nullptr;
    AdManager* manager = nullptr;
    std::vector<double> menuLoads;
    uint64_t listener = 0;
};

TEST(AdManagerTest, TheMenuOpensOnceWhenTheDocumentArrivesOrAfterThreeSeconds) {
    struct Case {
        const char* name;
        float documentAt;   // < 0: none
        float earlyOpenAt;  // the reader's "AdIn" opening; < 0: none
        double menuAt;
    };
    // The last two rows carry a second trigger after the menu has opened: a document at 0.6 s
    // after the early opening at 0.5 s, and one at 4 s after the fallback at 3 s. Neither may load
    // the menu again.
    const Case cases[] = {
        {"no document", -1, -1, 3.0},
        {"document at 1 s", 1, -1, 1.0},
        {"adverts off in the document at 0.5 s", 0.6f, 0.5f, 0.5},
        {"document after the fallback", 4, -1, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot boot;
        bool early = false, document = false;
        // Six seconds of frames, two more than the latest trigger at 4 s, so that a wrong second
        // load would still be recorded.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            // The time is read before the frame runs. A trigger fires on the first frame at or
            // after its time, and its flag keeps it from firing again on the following ones.
            const double t = Time::time();
            if (c.earlyOpenAt >= 0 && !early && t >= c.earlyOpenAt) {
                early = true;
                XMLReader::adManager.OpenMenuNow();
            }
            if (c.documentAt >= 0 && !document && t >= c.documentAt) {
                document = true;
                boot.documentArrives();
            }
            boot.runFor(1.0f / 60);
        }
        ASSERT_EQ(boot.menuLoads.size(), 1u) << "the menu opens once";
        // The tolerance is six frames, for the rounding to whole frames and the load itself.
        EXPECT_NEAR(boot.menuLoads[0], c.menuAt, 0.1);
        EXPECT_TRUE(boot.manager->IsMenuLoaded);
        EXPECT_FALSE(boot.manager->Loading) << "no panel in this rig";
        EXPECT_EQ(SceneManager::get().activeSceneName(), "Menu");
    }
}

TEST(AdManagerTest, TheLoadingBarNeverShowsMoreThanTheRealProgressAllows) {
    Boot boot;
    // As a child of the kept-alive object the panel survives the menu load, so it can still be
    // examined at the end.
    GameObject* panel = GameObject::create("Loading", &boot.object->transform());
    boot.manager->Loading = panel;
    boot.manager->LoadingTxt = GameObject::create("Txt", &panel->transform())->addComponent<Text>();
    boot.manager->LoadingBar =
        GameObject::create("Bar", &panel->transform())->addComponent<Image>();
    float shownMax = 0;
    int percentMax = 0;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        boot.runFor(1.0f / 60);
        // The maximum over all frames is kept, so an overshoot of a single frame fails the test
        // even if the bar settles later.
        shownMax = std::max(shownMax, boot.manager->LoadingBar->fillAmount);
        const std::string& t = boot.manager->LoadingTxt->text;
        // The prefix is 8 characters long and stoi stops at the first character that is no digit,
        // so "Loading 42%" would give 42. Other texts are skipped, since stoi throws when it finds
        // no number.
        if (t.starts_with("Loading ")) percentMax = std::max(percentMax, std::stoi(t.substr(8)));
        // About one second in: long enough for the cosmetic part to reach its target, and well
        // before the 3 s fallback hides the panel.
        if (frame == 60) {
            // The cosmetic part stops at its target, a fraction of at most 16 %.
            EXPECT_GE(boot.manager->DummyLoadingvalue, 0.01f);
            EXPECT_LE(boot.manager->DummyLoadingvalue, 0.16f);
            EXPECT_FLOAT_EQ(boot.manager->DummyLoadingPercentage, boot.manager->DummyLoadingvalue);
            EXPECT_TRUE(panel->activeSelf());
        }
    }
    EXPECT_LE(shownMax, 1.0f);
    EXPECT_LE(percentMax, 100);
    EXPECT_FALSE(panel->activeSelf()) << "hidden once the menu is live";
}

TEST(AdManagerTest, TheLaunchActionRunsOnceThreeSecondsAfterTheMenuLoads) {
    Boot boot;
    boot.runFor(0.1f);  // the first activation resets the rotation
    boot.manager->RunActions(AdManager::PageType::InGame, 1, 0);  // arms it
    // 3.3 s in all, just past the fallback that opens the menu when no document comes.
    boot.runFor(3.2f);
    ASSERT_EQ(boot.menuLoads.size(), 1u);
    EXPECT_TRUE(boot.manager->IsLaunchAdChecked);
    const double loaded = boot.menuLoads[0];
    // Runs to a time measured from the actual load, not for a fixed span, because the load may
    // fall a few frames after 3 s. It stops about 0.1 s short of the launch, and the 0.2 s that
    // follow step over it.
    while (Time::time() < loaded + 2.9)
        boot.runFor(1.0f / 60);
    EXPECT_TRUE(boot.manager->adOccasions.empty());
    boot.runFor(0.2f);
    EXPECT_EQ(boot.manager->adOccasions, std::vector<int>{1});
    EXPECT_FALSE(boot.record().M_Ad_ButtonAction[0].IsActive) << "once per run";
    // Another scene and more time bring no second launch.
    SceneManager::get().loadSceneAsync("Menu");
    // Puts the last advert far into the past, so the interval between adverts cannot be what holds
    // a second launch back.
    boot.record().LastAdShownTime = -1e6f;
    boot.runFor(4);
    boot.manager->LaunchAction();
    EXPECT_EQ(boot.manager->adOccasions.size(), 1u);
}

TEST(AdManagerTest, TheMenuAdvertOpensOnceAndOnlyWithItsPicture) {
    struct Case {
        const char* name;
        int menuAdOn;
        bool picture;
        int reports;
        int opened;
    };
    // Each of the last two rows takes away one condition, the picture or the switch, while the
    // other still holds. Either one alone must keep the page closed.
    const Case cases[] = {
        {"reported twice", 1, true, 2, 1},
        {"no picture", 1, false, 1, 0},
        {"switched off", 0, true, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot boot;
        boot.record().IsMenuAdOn = c.menuAdOn;
        if (c.picture) boot.manager->MenuAdTexture = std::make_shared<Picture>();
        for (int i = 0; i < c.reports; ++i)
            boot.manager->RunActions(AdManager::PageType::Menu, 1, 0);
        EXPECT_EQ(boot.opened("MenuAdPage"), c.opened);
        EXPECT_EQ(boot.manager->IsMenuAdShown, c.opened == 1);
        // The banner stays hidden while the menu advert is up, and only then.
        EXPECT_EQ(boot.manager->IsForceHideBannerAd, c.opened == 1 && c.reports == 1);
    }
}

TEST(AdManagerTest, LevelEndsOpenThePopUpsTheirLevelNumbersAreListedFor) {
    struct Case {
        const char* name;
        AdManager::PageType page;
        int level;
        bool online;
        int unlockWatched;  // stored "UpgradeSingleItemWatch"
        const char* rated;  // stored "IsRated"
        std::vector<std::string> opened;
    };
    // Level 5 is in the rating, sharing and gift lists. Rating goes first and sharing takes its
    // place only once "IsRated" is "true", while the gift opens in both cases. A watched unlock
    // stops the offer after a completed level but not after a failed one, and being offline stops
    // everything.
    const Case cases[] = {
        {"rating and gift on level 5",
         AdManager::PageType::LCPage,
         5,
         true,
         0,
         "false",
         {"RatePage", "GiftBoxPopUp"}},
        {"already rated: share instead",
         AdManager::PageType::LCPage,
         5,
         true,
         0,
         "true",
         {"SharePage", "GiftBoxPopUp"}},
        {"offline: nothing", AdManager::PageType::LCPage, 5, false, 0, "false", {}},
        {"unlock offer on level 7",
         AdManager::PageType::LCPage,
         7,
         true,
         0,
         "false",
         {"WatchToUnlockPopUp"}},
        {"unlock already watched", AdManager::PageType::LCPage, 7, true, 1, "false", {}},
        {"failure offer ignores the watch",
         AdManager::PageType::LFPage,
         8,
         true,
         1,
         "false",
         {"WatchToUnlockPopUp"}},
        {"failure offline", AdManager::PageType::LFPage, 8, false, 0, "false", {}},
        {"level in no list", AdManager::PageType::LCPage, 9, true, 0, "false", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Boot boot;
        Ad_Configs& r = boot.record();
        r.RatingPopInLevels = {5};
        r.SharingPopInLevels = {5};
        r.GiftPopInLevels = {5};
        r.WatchToUnlockPopList_LC = {7};
        r.WatchToUnlockPopList_LF = {8};
        // The stored values are written after the manager exists, so they only count if it reads
        // them when the page is reported.
        boot.prefs->setInt("UpgradeSingleItemWatch", c.unlockWatched);
        boot.prefs->setString("IsRated", c.rated);
        if (!c.online) boot.reach->value = NetworkReachability::NotReachable;
        boot.manager->RunActions(c.page, c.level, 0);
        // The whole list is compared, so the order counts too: the rating or sharing page comes
        // before the gift.
        EXPECT_EQ(boot.manager->popUpsOpened, c.opened);
    }
}

TEST(AdManagerTest, InterstitialOccasionsKeepTheirInterval) {
    Boot boot;
    boot.runFor(0.1f);
    Ad_Configs& r = boot.record();
    r.AdDelay = 30;
    r.M_Ad_ButtonAction[size_t(AdManager::Actiontype::Lvl_Win)].IsActive = true;
    r.M_Ad_ButtonAction[size_t(AdManager::Actiontype::Lvl_Fail)].IsActive = false;
    boot.manager->SetInitialAdIndex();
    EXPECT_EQ(boot.manager->AdIndexAtBannerAdsList, 0);
    // Starting at minus the delay makes the first occasion possible at once: at time 0 the last
    // advert already counts as 30 s old.
    EXPECT_EQ(r.LastAdShownTime, -30.0f);
    // Not armed yet: no occasion.
    boot.manager->RunActions(AdManager::Actiontype::Lvl_Win, 2, 0);
    EXPECT_TRUE(boot.manager->adOccasions.empty());
    EXPECT_EQ(boot.manager->AdIndexAtVideoRAdsList, 0) << "the first action arms the videos";
    // Only this page report arms the occasions, so the same win that was ignored above counts
    // after it. The 5 s end before the launch action is due, 3 s after the menu's load at about 3
    // s, so the single occasion must be the win.
    boot.manager->RunActions(AdManager::PageType::InGame, 2, 0);
    boot.runFor(5);
    boot.manager->RunActions(AdManager::Actiontype::Lvl_Win, 2, 0);
    ASSERT_EQ(boot.manager->adOccasions.size(), 1u);
    const float first = r.LastAdShownTime;
    boot.runFor(10);
    boot.manager->RunActions(AdManager::Actiontype::Lvl_Win, 3, 0);
    EXPECT_EQ(r.LastAdShownTime, first) << "inside the interval";
    boot.manager->RunActions(AdManager::Actiontype::Lvl_Fail, 3, 0);
    EXPECT_EQ(boot.manager->adOccasions.size(), 1u) << "a switched-off action";
    // 10 s and 21 s make 31 s since the first occasion, one more than the delay of 30, so the next
    // win counts again.
    boot.runFor(21);
    boot.manager->RunActions(AdManager::Actiontype::Lvl_Win, 4, 0);
    EXPECT_EQ(boot.manager->adOccasions.size(), 2u);
}

TEST(AdManagerTest, SocialFollowsAndPublisherPagesOpenTheirLinksAndPayTheCoins) {
    Boot boot;
    auto opener = std::make_shared<RecordingUrlOpener>();
    // The recording opener takes the place of the service that opens links, so the test can read
    // the addresses in the order they were asked for.
    boot.engine.services().provide<UrlOpener>(opener);
    AdManager& m = *boot.manager;
    m.YoutubeUrl = "https://vantage-game.example/youtube";
    m.InstagramUrl = "https://vantage-game.example/instagram";
    m.MarvoltStoreUrl = "market://search?q=pub:Marvolt";
    m.DunhazePrivacyUrl = "https://dunhaze.example/privacy";
    // Coins are compared with this starting balance, so the test does not depend on what a new
    // game owns.
    const int coins = Upgradepage::CheckCash();
    m.YoutubeSubscribe(300);
    // A reward of 0 still opens the link and marks the follow as used, but leaves the 300 coins as
    // the only change.
    m.InstagramFollow(0);
    EXPECT_EQ(boot.prefs->getString("YoutubeUsed", "false"), "true");
    EXPECT_EQ(boot.prefs->getString("InstagramUsed", "false"), "true");
    EXPECT_EQ(boot.prefs->getString("TwitterUsed", "false"), "false");
    boot.runFor(1.9f);
    EXPECT_EQ(Upgradepage::CheckCash(), coins) << "the coins come 2 s later";
    boot.runFor(0.2f);
    EXPECT_EQ(Upgradepage::CheckCash(), coins + 300);
    m.ShowMoreGames();
    // The publisher changes between the two clicks, so the expected list also shows that a page is
    // chosen by the publisher set at the time of the click.
    m.m_publisher = AdManager::e_publisher::Dunhaze;
    m.PrivayPolicyClick();
    EXPECT_EQ(opener->opened, (std::vector<std::string>{m.YoutubeUrl, m.InstagramUrl,
                                                        m.MarvoltStoreUrl, m.DunhazePrivacyUrl}));
}

TEST(AdManagerTest, CreationStartsFromTheShippedRecordWithOneNetworkInEachRotation) {
    Boot boot;
    const Ad_Configs& r = boot.record();
    EXPECT_EQ(r.CurrentVersion, "0") << "no \"Version\" key stored";
    EXPECT_EQ(r.RotationAdsList, std::vector<int>{1});
    EXPECT_EQ(r.RotationVideoAdsList, std::vector<int>{1});
    EXPECT_EQ(AdManager::instance.get(), boot.manager);
    EXPECT_EQ(boot.object->name(), "AdManager");
    // A second boot scene's manager gives way to the first.
    GameObject* again = GameObject::create("AdManager2");
    again->addComponent<AdManager>();
    // Six frames give the second manager time to be removed before the world is searched. Its
    // whole object must be gone, not just the component.
    boot.runFor(0.1f);
    EXPECT_EQ(AdManager::instance.get(), boot.manager);
    EXPECT_FALSE(boot.engine.world().find("AdManager2"));
}

}  // namespace
}  // namespace vantage::game
