/*
 * Checks that the gift pop-ups pay what they offer once, and that a doubled claim pays only for a
 * video watched to its end. Apart from the draw test, a test builds a PopupsRig, opens a pop-up or
 * lets it open by itself, runs simulated time, taps buttons by scene path and reads back texts and
 * the coin balance. How the video goes is fixed in the advert script before the rig exists, and
 * tapForVideo then plays that same outcome. Two rigs over one preference store act as two runs of
 * the game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "PopupsRig.h"
#include "engine/core/Random.h"
#include "engine/platform/Prefs.h"
#include "game/rewards/CoinsAddedPopUp.h"
#include "game/rewards/DailyGiftPage.h"
#include "game/rewards/DateController.h"
#include "game/rewards/GiftBoxPopUp.h"
#include "game/rewards/OfflineEarningsPage.h"
#include "game/rewards/WelcomeGiftPage.h"

namespace vantage::game {
namespace {

using R = AdManager::RewardDescType;

constexpr const char* kGift = "Canvas/GiftBoxPopUp";
constexpr const char* kCoins = "Canvas/CoinsAddedPopUp";
constexpr const char* kDaily = "Canvas/DailyGiftPage";
constexpr const char* kOffline = "Canvas/OfflineEarningsPage";

enum class Video { Complete, CloseEarly, None };

// Only None takes the fill away. Complete and CloseEarly get the same script, because they differ
// in what the player does once the video is up.
AdNetworkScript scripted(Video v) {
    AdNetworkScript s;
    s.fill[size_t(AdFormat::Rewarded)] = v != Video::None;
    return s;
}

// Taps a button that offers a video and plays the video as scripted.
void tapForVideo(PopupsRig& rig, const std::string& button, Video v) {
    rig.tap(button);
    if (v == Video::Complete) rig.watchToTheEnd();
    if (v == Video::CloseEarly) rig.closeVideoEarly();
    // With no fill a tap must open nothing. The other two outcomes check the opposite inside the
    // rig, which asserts that an overlay is up before it plays or closes it.
    if (v == Video::None) {
        EXPECT_EQ(rig.ads.network->overlay(AdFormat::Rewarded), nullptr);
    }
    rig.runFor(1);
}

TEST(GiftPopupsTest, TheGiftAmountIsDrawnFromTheListAndEachIsAsLikely) {
    // A fixed seed makes the draws the same on each run, so the tolerance below can't fail by
    // chance. With 3000 draws over three amounts the expected count is 1000, with a standard
    // deviation of about 26, so 100 is generous yet still catches a skewed draw.
    Random::seed(7);
    std::map<int, int> seen;
    for (int i = 0; i < 3000; ++i)
        ++seen[GiftBoxPopUp::DrawAmount({100, 200, 300})];
    // Three keys prove two things: no amount was left out, and no value from outside the list was
    // drawn.
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [amount, count] : seen)
        EXPECT_NEAR(count, 1000, 100) << amount;
    // An empty list has nothing to draw from; -1 marks that and can't be mistaken for an amount.
    EXPECT_EQ(GiftBoxPopUp::DrawAmount({}), -1);
}

TEST(GiftPopupsTest, TheGiftBoxOpensTheCoinsPopUpOnlyAfterAWatchedVideo) {
    for (Video v : {Video::Complete, Video::CloseEarly, Video::None}) {
        SCOPED_TRACE(int(v));
        PopupsRig rig(scripted(v));
        // A list of one makes the draw certain, so the coins pop-up can be checked for exactly
        // 300.
        rig.manager->configs().GiftBoxCoinsList = {300};
        rig.manager->RunActions(AdManager::PageType::LCPage, 99, 0);  // no pop-up level
        GiftBoxPopUp::instance->Open();
        rig.runFor(2.1f);
        tapForVideo(rig, std::string(kGift) + "/PopUp/ContinueBtn", v);
        const bool opened = v == Video::Complete;
        // Exactly one of the two pop-ups is up afterwards: a full watch swaps the box for the
        // coins pop-up, and any other outcome leaves the box open.
        EXPECT_EQ(rig.shown(kGift), !opened);
        EXPECT_EQ(rig.shown(kCoins), opened);
        if (opened) {
            EXPECT_EQ(rig.textOf(std::string(kCoins) + "/PopUp/RewardDescRow/RewardDesc"), "300");
        }
        EXPECT_EQ(PopupsRig::coins(), 0) << "the box itself pays nothing";
    }
}

TEST(GiftPopupsTest, TheCoinsPopUpPaysWhatItShowsOnceAndDoublesOnlyForAVideo) {
    struct Case {
        const char* name;
        bool doubled;
        Video video;
        // The paid sums follow from the 200 offered and the extra 50 set below: a plain claim
        // gives 200 + 50 = 250, a double one 2 * 200 + 50 = 450. The extra itself isn't doubled,
        // or the sum would be 500.
        int paid;
        bool stillOpen;
    } cases[] = {
        {"plain claim", false, Video::Complete, 250, false},
        {"double claim", true, Video::Complete, 450, false},
        {"double, closed early", true, Video::CloseEarly, 0, true},
        {"double, no video", true, Video::None, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupsRig rig(scripted(c.video));
        rig.manager->RewardToWatchAnotherVideo = 50;
        CoinsAddedPopUp::instance->Open(200, R::Gift);
        rig.step();
        EXPECT_EQ(rig.textOf(std::string(kCoins) + "/PopUp/Desc"), "Claim your gift.");
        EXPECT_EQ(rig.textOf(std::string(kCoins) + "/PopUp/RewardDescRow/RewardDesc"), "200");
        // The plain claim grows in only after 2.5 s: not there to press before.
        EXPECT_EQ(rig.at(std::string(kCoins) + "/PopUp/ClaimBtn")->transform().localScale().x,
                  0.0f);
        rig.runFor(3.1f);
        if (c.doubled) {
            tapForVideo(rig, std::string(kCoins) + "/PopUp/Claim2XBtn", c.video);
        } else {
            rig.tap(std::string(kCoins) + "/PopUp/ClaimBtn");
            rig.tap(std::string(kCoins) + "/PopUp/ClaimBtn");  // a double tap
        }
        rig.runFor(1);
        EXPECT_EQ(PopupsRig::coins(), c.paid);
        EXPECT_EQ(rig.shown(kCoins), c.stillOpen);
        if (c.paid) {
            EXPECT_EQ(rig.toast(), std::to_string(c.paid) + " coins added successfully");
        }
        // A late report of the same video, or another tap, pays nothing more.
        CoinsAddedPopUp::instance->reward();
        CoinsAddedPopUp::instance->ClaimBtnClick();
        // Where the pop-up is still open nothing has been paid yet, so the direct calls above are
        // not repeats and the balance is left unchecked.
        if (!c.stillOpen) {
            EXPECT_EQ(PopupsRig::coins(), c.paid);
        }
    }
}

TEST(GiftPopupsTest, DescriptionLinesFollowTheKindOfReward) {
    PopupsRig rig;
    auto& popup = *CoinsAddedPopUp::instance;
    const std::string desc = std::string(kCoins) + "/PopUp/Desc";
    // The order of these opens matters. WelcomeGift has no line of its own and keeps the text
    // before it, so it must follow a kind that sets one; Notification then shows that clearing the
    // line is a different case from leaving it.
    popup.Open(75, R::Sharing);
    EXPECT_EQ(rig.textOf(desc), "Thank you for Sharing!");
    popup.Open(75, R::WelcomeGift);
    EXPECT_EQ(rig.textOf(desc), "Thank you for Sharing!") << "left as it was";
    popup.Open(75, R::Notification);
    EXPECT_EQ(rig.textOf(desc), "");
    popup.Open(75, R::Rating);
    EXPECT_EQ(rig.textOf(desc), "Thank you for Rating!");
}

TEST(GiftPopupsTest, TheDailyGiftPaysOncePlainOrDoubled) {
    struct Case {
        const char* name;
        bool doubled;
        Video video;
        // The gift is 1000 and the extra 100, so plain pays 1000 + 100 = 1100 and doubled pays 2 *
        // 1000 + 100 = 2100.
        int paid;
    } cases[] = {
        {"plain", false, Video::Complete, 1100},
        {"doubled", true, Video::Complete, 2100},
        {"doubled, closed early", true, Video::CloseEarly, 0},
        {"doubled, no video", true, Video::None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupsRig rig(scripted(c.video));
        rig.manager->RewardToWatchAnotherVideo = 100;
        DailyGiftPage::Instance->Open();
        EXPECT_TRUE(Prefs::hasKey(DateController::kDailyKey)) << "stamped as it opens";
        rig.runFor(3.1f);
        EXPECT_EQ(rig.textOf(std::string(kDaily) + "/PopUp/RewardValueTxtRow/RewardValueTxt"),
                  "1000");
        if (c.doubled) {
            tapForVideo(rig, std::string(kDaily) + "/PopUp/ClaimDouble", c.video);
        } else {
            rig.tap(std::string(kDaily) + "/PopUp/Claim");
            rig.tap(std::string(kDaily) + "/PopUp/Claim");
        }
        // Two seconds outlast the 1.5 s the page stays up after a claim, so a page still shown
        // here is one that paid nothing.
        rig.runFor(2);
        EXPECT_EQ(PopupsRig::coins(), c.paid);
        EXPECT_EQ(rig.shown(kDaily), c.paid == 0) << "closes 1.5 s after a claim";
    }
}

TEST(GiftPopupsTest, OfflineEarningsPayWholeHoursUpToFive) {
    struct Case {
        double hours;
        int offered;
    } cases[] = {{0, 0}, {1, 200}, {4.9, 800}, {4.99, 800}, {5, 1000}, {30, 1000}, {-3, 0}};
    PopupsRig rig(scripted(Video::Complete));
    // Without the extra, the final balance is the doubled offer alone.
    rig.manager->RewardToWatchAnotherVideo = 0;
    for (const Case& c : cases) {
        OfflineEarningsPage::Instance->Open(c.hours);
        rig.step();
        EXPECT_EQ(rig.textOf(std::string(kOffline) + "/PopUp/CoinsTxtRow/CoinsTxt"),
                  std::to_string(c.offered))
            << c.hours;
        OfflineEarningsPage::Instance->Close();
    }
    OfflineEarningsPage::Instance->Open(4.99);
    rig.runFor(1.2f);
    tapForVideo(rig, std::string(kOffline) + "/PopUp/ClaimDouble", Video::Complete);
    // The plain claim comes after the doubled one has paid and must add nothing: the balance stays
    // at 2 * 800 = 1600 instead of growing to 2400.
    rig.tap(std::string(kOffline) + "/PopUp/Claim");
    rig.runFor(2);
    EXPECT_EQ(PopupsRig::coins(), 1600);
    EXPECT_FALSE(rig.shown(kOffline));
}

TEST(GiftPopupsTest, TheWelcomeGiftOpensByItselfOnlyOnTheFirstRunAndPaysOnce) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    {
        // The last argument keeps the rig from marking the welcome gift as already shown, which it
        // otherwise does for an unmarked store.
        PopupsRig rig({}, store, true);
        rig.runFor(1);
        ASSERT_TRUE(rig.shown("Canvas/WelcomeGiftPage"));
        rig.tap("Canvas/WelcomeGiftPage/PopUp/ClaimBtn");
        rig.tap("Canvas/WelcomeGiftPage/PopUp/ClaimBtn");
        EXPECT_EQ(PopupsRig::coins(), rig.manager->WelcomeGiftReward);
        EXPECT_FALSE(rig.shown("Canvas/WelcomeGiftPage"));
        // Calls the handler directly, since the closed page can no longer be reached by a tap.
        WelcomeGiftPage::instance->claimBtnClick();
        EXPECT_EQ(PopupsRig::coins(), rig.manager->WelcomeGiftReward);
    }
    // This rig also asks for a first run, so the rig doesn't set the mark itself. What keeps the
    // gift closed is what the first run left in the store.
    PopupsRig again({}, store, true);
    again.runFor(1);
    EXPECT_FALSE(again.shown("Canvas/WelcomeGiftPage"));
    EXPECT_FALSE(again.shown("Canvas/DailyGiftPage"));
    EXPECT_FALSE(again.shown("Canvas/OfflineEarningsPage"));
}

TEST(GiftPopupsTest, AMenuArrivalOnALaterDayOpensTheDailyGiftByItself) {
    auto store = std::make_shared<MemoryPreferenceStore>();
    // Both stamps go in before the rig is built, so its start finds them. At 30 hours old, the
    // daily gift is due and there are offline hours to pay for, which makes the two pages compete.
    store->setString(DateController::kDailyKey,
                     DateTicks::toText(DateTicks::now() - std::chrono::hours(30)));
    store->setString(DateController::kOfflineKey,
                     DateTicks::toText(DateTicks::now() - std::chrono::hours(30)));
    PopupsRig rig({}, store);
    rig.runFor(1);
    EXPECT_TRUE(rig.shown(kDaily));
    EXPECT_FALSE(rig.shown(kOffline)) << "never both at once";
}

// The play-test opening by class name: the pop-ups whose Open takes arguments
// open too, with a flow's own, and a class that is no pop-up is told apart
// from one the scene lacks.
TEST(GiftPopupsTest, PopUpsOpenByNameWhateverTheirOpenTakes) {
    struct Case {
        const char* type;
        PopUpOpening result;
        const char* shows;   // the pop-up then up
        const char* amount;  // and the coins it offers
        const char* amountText;
    } cases[] = {
        {"GiftBoxPopUp", PopUpOpening::Opened, kGift, nullptr, nullptr},
        {"CoinsAddedPopUp", PopUpOpening::Opened, kCoins, "/PopUp/RewardDescRow/RewardDesc", "300"},
        {"OfflineEarningsPage", PopUpOpening::Opened, kOffline, "/PopUp/CoinsTxtRow/CoinsTxt",
         "1000"},
        {"ToastHandler", PopUpOpening::NotAPopUp, nullptr, nullptr, nullptr},
        {"NoSuchPopUp", PopUpOpening::Absent, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PopupsRig rig;
        rig.manager->configs().GiftBoxCoinsList = {300};
        rig.step();
        EXPECT_EQ(openPopUpByName(c.type), c.result);
        rig.step();
        // This compares pointers, not text. It works because the table and this list use the same
        // constants; a path typed out again in the table might not match. A null entry matches
        // none of them, so all four must be closed.
        for (const char* popUp : {kGift, kCoins, kOffline, kDaily})
            EXPECT_EQ(rig.shown(popUp), c.shows == popUp) << popUp;
        if (c.amount) {
            EXPECT_EQ(rig.textOf(std::string(c.shows) + c.amount), c.amountText);
        }
    }
    // A scene started on its own has no ad manager: the shipped gift list then.
    PopupsRig alone;
    // Cleared after the rig is built, because the rig adds an ad manager of its own.
    AdManager::instance = nullptr;
    alone.step();
    ASSERT_EQ(openPopUpByName("CoinsAddedPopUp"), PopUpOpening::Opened);
    alone.step();
    const std::vector<int>& shipped = Ad_Configs::shipped()->GiftBoxCoinsList;
    // An empty list would make the search below fail with no hint of the cause.
    ASSERT_FALSE(shipped.empty());
    const std::string offered =
        alone.textOf(std::string(kCoins) + "/PopUp/RewardDescRow/RewardDesc");
    EXPECT_TRUE(std::any_of(shipped.begin(), shipped.end(), [&](int amount) {
        return std::to_string(amount) == offered;
    })) << offered;
}

}  // namespace
}  // namespace vantage::game
