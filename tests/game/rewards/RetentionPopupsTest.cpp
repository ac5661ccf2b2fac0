/*
 * Drives the pop-ups that bring players back or send them elsewhere: the rifle unlock offer,
 * rating, social links, other games, the menu advert, the exit question and sharing, plus two
 * advert triggers. A test builds a PopupsRig, opens a page or switches an object on, runs time
 * until its buttons can be pressed, then taps and checks what is shown, stored in Prefs or sent to
 * the link recorder. State kept in Prefs decides what comes next, such as whose turn it is or what
 * was already taken, so several tests depend on the order of their steps.
 */
#include <gtest/gtest.h>

#include "PopupsRig.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/ShareService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Slider.h"
#include "game/ads/ImageFillController.h"
#include "game/ads/MenuAdPage.h"
#include "game/ads/OtherGameController.h"
#include "game/ads/ReactBannerController.h"
#include "game/rewards/ExitPopUp.h"
#include "game/rewards/RateBtnHandler.h"
#include "game/rewards/RatePage.h"
#include "game/rewards/SharePage.h"
#include "game/rewards/SocialBtnsController.h"
#include "game/rewards/WatchToUnlockPopUp.h"

namespace vantage::game {
namespace {

constexpr const char* kUnlock = "Canvas/WatchToUnlockPopUp";
constexpr const char* kRate = "Canvas/RatePage";

// The fill is set before the rig is built, since the rig hands the script to the network in its
// constructor.
AdNetworkScript withVideo(bool filled) {
    AdNetworkScript s;
    s.fill[size_t(AdFormat::Rewarded)] = filled;
    return s;
}

// The rifle on offer, by the model the stage shows.
int offered(PopupsRig& rig) {
    // The place in this list plus one is the rifle's number, so Sniper2 gives 1, matching
    // UnlockUpgradeIndexs. The result is -1 when no model is shown.
    const char* names[] = {"Sniper2", "Sniper3", "Sniper4"};
    int found = -1;
    // The loop goes on after a match so that a second visible model is noticed.
    for (int i = 0; i < 3; ++i)
        if (rig.shown(std::string("UpgradeStage/Models/") + names[i])) {
            EXPECT_EQ(found, -1) << "one model at a time";
            found = i + 1;
        }
    return found;
}

TEST(RetentionPopupsTest, TheUnlockOfferTurnsRoundTheLockedRiflesAndSkipsOwnedOnes) {
    PopupsRig rig;
    auto& popup = *WatchToUnlockPopUp::instance;
    // The expected turns below are worked out from this list, so a changed list stops the test
    // here rather than failing further down.
    ASSERT_EQ(popup.UnlockUpgradeIndexs, (std::vector<int>{1, 2, 3}));
    std::vector<int> seen;
    // Four openings over three rifles show the turn wrapping back to rifle 1.
    for (int i = 0; i < 4; ++i) {
        popup.Open();
        rig.step();
        EXPECT_TRUE(rig.shown("UpgradeStage"));
        seen.push_back(offered(rig));
        rig.runFor(1.1f);  // the decline button has grown in
        rig.tap(std::string(kUnlock) + "/PopUp/NoThanksBtn");
        EXPECT_FALSE(rig.shown(kUnlock));
        EXPECT_FALSE(rig.shown("UpgradeStage"));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1}));
    // Rifle 2 bought on the weapon page: never offered again.
    Upgradepage::Unlockbikenow(2);
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        popup.Open();
        rig.step();
        seen.push_back(offered(rig));
        popup.Close();
    }
    // The last offer was rifle 1, so rifle 2 would be next. It is owned now, so the turn passes to
    // 3, wraps to 1, and skips 2 again to reach 3.
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 3}));
    // The stored value is a position in UnlockUpgradeIndexs, not a rifle number: position 2 holds
    // rifle 3, the last one offered.
    EXPECT_EQ(Prefs::getInt("CurrentUpgradeIndex"), 2);
    // A stored position past the end of the list wraps to its start.
    Prefs::setInt("CurrentUpgradeIndex", 9);
    // Position 0 is a valid answer because its rifle, number 1, is still locked at this point.
    EXPECT_EQ(popup.GetLockedUpgradeIndex(), 0);
    Upgradepage::Unlockbikenow(1);
    Upgradepage::Unlockbikenow(3);
    popup.Open();
    EXPECT_FALSE(rig.shown(kUnlock)) << "nothing left to offer";
}

TEST(RetentionPopupsTest, AWatchedVideoMakesTheRifleOwnedAndNothingElseDoes) {
    struct Case {
        const char* name;
        bool filled;
        bool early;
        bool unlocked;
    } cases[] = {{"watched", true, false, true},
                 {"closed early", true, true, false},
                 {"no video", false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupsRig rig(withVideo(c.filled));
        WatchToUnlockPopUp::instance->Open();
        rig.runFor(0.5f);
        // Read after the offer has opened, so any later difference comes from the tap and the
        // video.
        const std::string before = Prefs::getString(Upgradepage::Gunsunlocked);
        rig.tap(std::string(kUnlock) + "/PopUp/WatchTounlockPop/WatchBtn");
        if (c.filled && c.early) rig.closeVideoEarly();
        if (c.filled && !c.early) rig.watchToTheEnd();
        rig.runFor(0.5f);
        const std::string owned = Prefs::getString(Upgradepage::Gunsunlocked);
        // The text holds one character per rifle, '1' meaning owned. A fresh rig offers rifle 1
        // first, which is the character at index 1.
        EXPECT_EQ(owned[1] == '1', c.unlocked);
        // Ownership is also kept under a key for the single rifle, and the two records have to
        // agree.
        EXPECT_EQ(Prefs::getInt("Sportbike_1"), c.unlocked ? 1 : 0);
        EXPECT_EQ(rig.shown(std::string(kUnlock) + "/PopUp/CongratulationsPop"), c.unlocked);
        EXPECT_EQ(rig.shown(std::string(kUnlock) + "/PopUp/WatchTounlockPop"), !c.unlocked);
        EXPECT_EQ(Prefs::getInt("UpgradeSingleItemWatch"), c.unlocked ? 1 : 0);
        if (!c.unlocked) {
            EXPECT_EQ(owned, before);
        } else {
            // The weapon page reads the same text: the rifle is playable now.
            EXPECT_EQ(owned.substr(0, 2), "11");
            rig.tap(std::string(kUnlock) + "/PopUp/CongratulationsPop/ContinueBtn");
            EXPECT_FALSE(rig.shown(kUnlock));
        }
    }
}

TEST(RetentionPopupsTest, TheDeclineLabelFadesInAfterTwoSeconds) {
    PopupsRig rig;
    WatchToUnlockPopUp::instance->Open();
    auto* label =
        rig.at(std::string(kUnlock) + "/PopUp/NoThanksBtn/Label")->getComponent<Graphic>();
    // Just short of two seconds the label is still fully transparent; by 4.1 s in all, the fade
    // must be over.
    rig.runFor(1.9f);
    EXPECT_EQ(label->color.a, 0.0f);
    rig.runFor(2.2f);
    EXPECT_NEAR(label->color.a, 1.0f, 1e-3f);
}

TEST(RetentionPopupsTest, OnlyFourOrFiveStarsOpenTheStore) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(stars);
        // A new rig for each star count, because rating is remembered and would carry over into
        // the next round.
        PopupsRig rig;
        rig.manager->ShowRatePopUp();
        rig.runFor(0.5f);
        rig.tap(std::string(kRate) + "/PopUp/Stars/Star" + std::to_string(stars));
        // Stars light up to and including the one tapped: a tap on the third lights 1, 2 and 3 and
        // leaves 4 and 5 dark.
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(
                rig.shown(std::string(kRate) + "/PopUp/Stars/Star" + std::to_string(i) + "/Fill"),
                i <= stars);
        const bool store = stars > 3;
        EXPECT_EQ(rig.shown(std::string(kRate) + "/PopUp/RateBtn"), store);
        EXPECT_EQ(rig.shown(std::string(kRate) + "/PopUp/ThankYouBtn"), !store);
        rig.tap(std::string(kRate) + (store ? "/PopUp/RateBtn" : "/PopUp/ThankYouBtn"));
        EXPECT_FALSE(rig.shown(kRate));
        // Low ratings are stored as rated too, even though they don't lead to the store.
        EXPECT_EQ(Prefs::getString("IsRated"), "true");
        EXPECT_EQ(rig.links->opened, store ? std::vector<std::string>{"market://details?id=" +
                                                                      Application::packageId()}
                                           : std::vector<std::string>{});
    }
}

TEST(RetentionPopupsTest, FiveThenTwoStarsLeavesTwoLitAndARatedButtonStaysOff) {
    PopupsRig rig;
    RatePage::instance->Open();
    rig.runFor(0.5f);
    rig.tap(std::string(kRate) + "/PopUp/Stars/Star5");
    // Choosing fewer stars has to put out those above the new choice, here 3 to 5.
    rig.tap(std::string(kRate) + "/PopUp/Stars/Star2");
    int lit = 0;
    for (int i = 1; i <= 5; ++i)
        lit += rig.shown(std::string(kRate) + "/PopUp/Stars/Star" + std::to_string(i) + "/Fill");
    EXPECT_EQ(lit, 2);
    // A rate button goes dead the moment the player rates, and starts dead later.
    GameObject* b = GameObject::create("RateButton");
    b->addComponent<Button>();
    b->addComponent<RateBtnHandler>();
    rig.step();
    EXPECT_TRUE(b->getComponent<Button>()->interactable);
    // The choice now stands at two stars, so this is the way out that skips the store, and it
    // still has to disable the rate button.
    rig.tap(std::string(kRate) + "/PopUp/ThankYouBtn");
    EXPECT_FALSE(b->getComponent<Button>()->interactable);
    GameObject* later = GameObject::create("RateButton2");
    later->addComponent<Button>();
    later->addComponent<RateBtnHandler>();
    rig.step();
    EXPECT_FALSE(later->getComponent<Button>()->interactable);
}

TEST(RetentionPopupsTest, EachSocialNetworkPaysOnceAcrossRuns) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    static constexpr const char* buttons[] = {"FacebookBtn", "YoutubeBtn", "TwitterBtn",
                                              "InstagramBtn"};
    // Returns the names of all the visible buttons, so comparing with a list of one also proves
    // that the others are hidden.
    auto visible = [](PopupsRig& rig) {
        std::vector<std::string> out;
        for (const char* b : buttons)
            if (rig.shown(std::string("Canvas/SocialBtnsController/") + b)) out.push_back(b);
        return out;
    };
    int paid = 0;
    {
        PopupsRig rig({}, store);
        // Both links are set before the first frame, so the first button shown can already use its
        // link.
        rig.manager->FacebookUrl = "https://facebook.example/vantage";
        rig.manager->YoutubeUrl = "https://youtube.example/vantage";
        rig.step();
        EXPECT_EQ(visible(rig), std::vector<std::string>{"FacebookBtn"});
        rig.tap("Canvas/SocialBtnsController/FacebookBtn");
        rig.runFor(2.5f);
        paid = PopupsRig::coins();
        EXPECT_EQ(paid, 200);
        EXPECT_EQ(rig.links->opened, std::vector<std::string>{"https://facebook.example/vantage"});
        // Taking one network brings up the next in its place.
        EXPECT_EQ(visible(rig), std::vector<std::string>{"YoutubeBtn"});
        // A tap that reaches a network already taken pays nothing.
        SocialBtnsController::instance->FacebookBtnClick();
        rig.runFor(2.5f);
        EXPECT_EQ(PopupsRig::coins(), paid);
    }
    // Facebook was marked by the run above. Marking these two as well leaves Instagram as the one
    // network still to pay.
    for (const char* key : {"YoutubeUsed", "TwitterUsed"})
        store->setString(key, "true");
    {
        PopupsRig rig({}, store);
        rig.step();
        EXPECT_EQ(visible(rig), std::vector<std::string>{"InstagramBtn"}) << "the one left";
        rig.tap("Canvas/SocialBtnsController/InstagramBtn");
        rig.runFor(2.5f);
        // The balance lives in the shared store, so this run adds to the 200 already there and
        // ends at 400.
        EXPECT_EQ(PopupsRig::coins(), paid + 200);
        EXPECT_TRUE(visible(rig).empty());
    }
}

TEST(RetentionPopupsTest, TheMoreGamesTileTurnsAndSkipsAPictureThatFailed) {
    PopupsRig rig;
    // Makes a one-pixel opaque white picture in place of a downloaded one.
    auto picture = [](const char* name) {
        auto p = std::make_shared<Picture>();
        p->name = name;
        p->width = p->height = 1;
        p->rgba = {255, 255, 255, 255};
        return p;
    };
    // The three lists run in parallel: the same index gives a tile's picture address, its target
    // link and its loaded picture.
    rig.manager->configs().MgImgLinkList = {"https://a.example/1.png", "https://a.example/2.png",
                                            "https://a.example/3.png"};
    rig.manager->configs().MgLinkToList = {"https://a.example/1", "javascript:alert(1)",
                                           "https://a.example/3"};
    rig.manager->MgImgList = {picture("one"), picture("two"), picture("three")};
    GameObject* tile = rig.at("Canvas/OtherGameController");
    std::vector<int> shown;
    for (int i = 0; i < 4; ++i) {
        // Switching the tile off and on counts as one showing, and each showing moves the turn on
        // by one.
        tile->setActive(false);
        tile->setActive(true);
        shown.push_back(tile->getComponent<OtherGameController>()->OtherGameIndex);
        EXPECT_TRUE(tile->activeSelf());
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0}));
    // Picture 1 never arrived: that showing is skipped, the turn still moves on.
    rig.manager->MgImgList[1] = nullptr;
    // The tile is still active from the loop, so this line changes nothing; the off and on after
    // it make the showing.
    tile->setActive(true);
    tile->setActive(false);
    tile->setActive(true);
    EXPECT_FALSE(tile->activeSelf());
    // The stored turn is at the skipped picture, so the next showing goes on to picture 2 instead
    // of trying 1 again.
    EXPECT_EQ(Prefs::getInt(OtherGameController::kKey), 1);
    // Its link from the remote document is refused.
    tile->setActive(true);
    // The showing just above moved the turn to picture 2, so the index is put back by hand to
    // reach the second link.
    tile->getComponent<OtherGameController>()->OtherGameIndex = 1;
    tile->getComponent<OtherGameController>()->MGBtnClick();
    EXPECT_TRUE(rig.links->opened.empty());
}

TEST(RetentionPopupsTest, TheMenuAdvertsCloseButtonWaitsAndClosingReportsTheMenu) {
    PopupsRig rig;
    rig.manager->configs().MenuAdLinkTo = "file:///etc/passwd";
    MenuAdPage::instance->Open();
    rig.runFor(1.1f);
    ASSERT_TRUE(rig.shown("Canvas/MenuAdPage"));
    rig.runFor(2.0f);
    // About 3.1 s after opening, the close button still has zero size and can't be pressed.
    EXPECT_EQ(rig.at("Canvas/MenuAdPage/CloseBtn")->transform().localScale().x, 0.0f);
    rig.runFor(1.0f);
    // The tap lands on the picture, not the close button: the page closes even when its link isn't
    // opened.
    rig.tap("Canvas/MenuAdPage/Picture");
    EXPECT_FALSE(rig.shown("Canvas/MenuAdPage"));
    EXPECT_TRUE(rig.links->opened.empty()) << "the advert's file link is refused";
}

TEST(RetentionPopupsTest, BackTwiceClosesTheExitQuestionAndRestoresTime) {
    PopupsRig rig;
    // Press and release take a frame each, so a second call counts as a new press.
    auto back = [&rig] {
        rig.step({InputEvent::keyDown(Key::Escape)});
        rig.step({InputEvent::keyUp(Key::Escape)});
    };
    back();
    EXPECT_TRUE(rig.shown("Canvas/ExitPopUp/PopUp_NoAd"));
    // Game time stands still while the question is up, so every way of staying in the game must
    // set the scale back to 1.
    EXPECT_EQ(Time::timeScale(), 0.0f);
    back();
    EXPECT_FALSE(rig.shown("Canvas/ExitPopUp/PopUp_NoAd"));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    back();
    rig.tap("Canvas/ExitPopUp/PopUp_NoAd/Card/NoBtn");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Application::quitRequested());
    back();
    rig.tap("Canvas/ExitPopUp/PopUp_NoAd/Card/YesBtn");
    EXPECT_TRUE(Application::quitRequested());
    // The quit request is static and outlives the rig; left set, it would leak into later tests.
    Application::resetQuit();
}

TEST(RetentionPopupsTest, SharingCopiesTheStoreLinkAndSaysSo) {
    PopupsRig rig;
    auto share = std::make_shared<RecordingShare>();
    // The recorder has to be registered before the tap, so that the share ends up there.
    rig.ads.engine.services().provide<ShareService>(share);
    SharePage::instance->Open();
    rig.runFor(3.2f);
    rig.tap("Canvas/SharePage/PopUp/ShareBtn");
    ASSERT_EQ(share->shared.size(), 1u);
    // Searches for the link inside the shared text, so the words around it can change freely.
    EXPECT_NE(share->shared[0].find("market://details?id=" + Application::packageId()),
              std::string::npos);
    EXPECT_EQ(rig.toast(), "Link copied, paste it anywhere to share");
    EXPECT_EQ(Prefs::getString("IsFBShared"), "true");
    EXPECT_FALSE(rig.shown("Canvas/SharePage"));
}

TEST(RetentionPopupsTest, TheFillingBarHandsOverToAnAppOpenAdvertAndTheHolderToAMediumRectangle) {
    PopupsRig rig;
    GameObject* bar = GameObject::create("Bar");
    // Inactive while it is put together, so that fillSlider is set before the component wakes.
    bar->setActive(false);
    auto* fill = bar->addComponent<ImageFillController>();
    fill->fillSlider = bar->addComponent<Slider>();
    bar->setActive(true);
    rig.runFor(1);
    // Half full after one second means the bar takes two seconds; at 2.1 s it has filled, switched
    // itself off and opened the advert.
    EXPECT_NEAR(fill->fillSlider->value, 0.5f, 0.05f);
    EXPECT_EQ(rig.ads.network->overlay(AdFormat::AppOpen), nullptr);
    rig.runFor(1.1f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_EQ(fill->fillSlider->value, 1.0f);
    EXPECT_NE(rig.ads.network->overlay(AdFormat::AppOpen), nullptr);
    // The app-open advert is closed first so that it doesn't cover the screen during the holder's
    // part.
    rig.ads.network->closeFullScreen();

    GameObject* holder = GameObject::create("Holder");
    holder->addComponent<ReactBannerController>();
    rig.runFor(1);
    EXPECT_TRUE(rig.ads.network->showing(AdFormat::MediumRectangle));
    // The rectangle lasts only as long as its holder is active, so switching the holder off has to
    // take it down.
    holder->setActive(false);
    EXPECT_FALSE(rig.ads.network->showing(AdFormat::MediumRectangle));
}

}  // namespace
}  // namespace vantage::game
