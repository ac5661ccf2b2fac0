/*
 * Checks how Upgradepage keeps coins and weapon unlocks in the preference store, here one held in
 * memory. Its functions are static, so a test writes starting values to the store, calls them and
 * reads the store or the balance back. Unlocks are one text of 23 characters in which character i
 * is 1 once weapon i is unlocked, and the balance is a single int. Initializedata fills in keys
 * that are missing and leaves present ones alone, so calling it repeatedly does no harm to
 * progress.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "game/core/Upgradepage.h"

namespace vantage::game {
namespace {

class UpgradepageTest : public ::testing::Test {
protected:
    // GoogleTest builds the fixture anew for each test, so each one begins with an empty store, as
    // on a first run.
    void SetUp() override { engine.services().provide<PreferenceStore>(store); }
    Engine engine;
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
};

TEST_F(UpgradepageTest, FirstRunDefaultsAreWrittenOnceAndNeverOverwritten) {
    EXPECT_EQ(Upgradepage::Gunindexvalue, 0);
    Upgradepage::Initializedata();
    EXPECT_EQ(store->getString("Gunsunlockedquillfen"), "10000000000000000000000");
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(store->getInt("Totalcashquillfen", -1), 0);
    EXPECT_EQ(store->getInt("Totalmissionsunlockedquillfen"), 1);
    EXPECT_EQ(store->getInt("Sensitivityvaluequillfen"), 5);

    Upgradepage::Addcash(70);
    Upgradepage::Unlockbikenow(2);
    store->setInt("Totalmissionsunlockedquillfen", 9);
    // Zero is the telling value: a check for zero instead of for the key would take it as missing
    // and write 5 again.
    store->setInt("Sensitivityvaluequillfen", 0);
    Upgradepage::Initializedata();
    EXPECT_EQ(Upgradepage::CheckCash(), 70);
    EXPECT_EQ(store->getString("Gunsunlockedquillfen"), "10100000000000000000000");
    EXPECT_EQ(store->getInt("Totalmissionsunlockedquillfen"), 9);
    EXPECT_EQ(store->getInt("Sensitivityvaluequillfen"), 0);
}

TEST_F(UpgradepageTest, UnlockSetsOneCharacterAndRejectsIndicesOutsideTheText) {
    Upgradepage::Initializedata();
    Upgradepage::Unlockbikenow(4);
    EXPECT_EQ(store->getString(Upgradepage::Gunsunlocked), "10001000000000000000000");

    Log::setCapture(true);
    // The text has indices 0 to 22, so 23 is the first one past its end. Each bad index must leave
    // the text as it was, and the error must name the weapon.
    for (const int bad : {-1, 23, INT_MAX})
        Upgradepage::Unlockbikenow(bad);
    const std::string log = Log::takeCaptured();
    Log::setCapture(false);
    EXPECT_EQ(store->getString(Upgradepage::Gunsunlocked), "10001000000000000000000");
    EXPECT_NE(log.find("[error] Unlockbikenow: weapon 23"), std::string::npos) << log;
}

TEST_F(UpgradepageTest, BalanceAddsDeductsAndSaturatesInsteadOfWrapping) {
    struct Case {
        int start;
        bool add;
        int amount;
        int expected;
    };
    // Results stop at the limits of int: INT_MAX - 5 + 10 gives INT_MAX. Amounts may be negative,
    // so a deduction can also overflow upwards: -1 - INT_MIN is exactly INT_MAX and still fits,
    // while INT_MAX - (-1) is one too many and is held there.
    const Case cases[] = {
        {0, true, 250, 250},
        {250, false, 100, 150},
        {10, false, 30, -20},  // callers check before buying
        {INT_MAX - 5, true, 10, INT_MAX},
        {INT_MAX, true, INT_MAX, INT_MAX},
        {INT_MIN + 5, false, 10, INT_MIN},
        {INT_MIN, true, INT_MIN, INT_MIN},
        {-1, false, INT_MIN, INT_MAX},
        {INT_MAX, false, -1, INT_MAX},
    };
    // No defaults have been written in this test, so the first addition starts from a missing
    // balance, which counts as 0.
    Upgradepage::Addcash(250);
    Upgradepage::Deductcash(100);
    EXPECT_EQ(Upgradepage::CheckCash(), 150);
    for (const auto& c : cases) {
        store->setInt(Upgradepage::Totalcash, c.start);
        c.add ? Upgradepage::Addcash(c.amount) : Upgradepage::Deductcash(c.amount);
        EXPECT_EQ(Upgradepage::CheckCash(), c.expected)
            << c.start << (c.add ? " + " : " - ") << c.amount;
    }
}

TEST_F(UpgradepageTest, MissingKeysReadAsTheirDefaults) {
    EXPECT_EQ(Upgradepage::CheckCash(), 0);
    EXPECT_EQ(Prefs::getString("IsRated", "false"), "false");
    EXPECT_EQ(Prefs::getInt("CurrentUpgradeIndex", -1), -1);
    EXPECT_EQ(Prefs::getInt("LastShownMGIndex", -1), -1);
    EXPECT_FALSE(Prefs::hasKey("Version"));
}

TEST_F(UpgradepageTest, APurchasePaysAndUnlocksOnlyWithEnoughCoinsAndARealWeapon) {
    struct Case {
        int coins;
        int index;
        int price;
        bool bought;
        int coinsAfter;
        const char* gunsAfter;
    };
    // Coins equal to the price are enough: 500 for 500 buys and leaves 0, while 499 buys nothing.
    // In the last two rows the coins would do but the index is outside 0 to 22, and then no coins
    // may be taken either.
    const Case cases[] = {
        {500, 3, 500, true, 0, "10010000000000000000000"},
        {499, 3, 500, false, 499, "10000000000000000000000"},
        {900, 23, 500, false, 900, "10000000000000000000000"},
        {900, -1, 500, false, 900, "10000000000000000000000"},
    };
    Log::setCapture(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        store->setString(Upgradepage::Gunsunlocked, "10000000000000000000000");
        store->setInt(Upgradepage::Totalcash, c.coins);
        EXPECT_EQ(Upgradepage::Purchasegun(c.index, c.price), c.bought);
        EXPECT_EQ(Upgradepage::CheckCash(), c.coinsAfter);
        EXPECT_EQ(store->getString(Upgradepage::Gunsunlocked), c.gunsAfter);
    }
    Log::setCapture(false);
}

// A stored balance that cannot be read counts as present: the menu's defaults
// leave it for the player's next real change of coins to replace.
TEST_F(UpgradepageTest, FirstRunDefaultsLeaveAnUnreadableValueAlone) {
    auto damaged = std::make_shared<MemoryPreferenceStore>(
        MemoryPreferenceStore::Values{{Upgradepage::Totalcash, PreferenceStore::Unreadable{}}});
    // Takes the place of the store given in SetUp, so the calls below work on the damaged one.
    engine.services().provide<PreferenceStore>(damaged);
    Upgradepage::Initializedata();
    EXPECT_TRUE(damaged->hasKey(Upgradepage::Totalcash));
    // The unreadable balance is present but counts as 0, so the next change starts from there: 0 +
    // 30 = 30.
    EXPECT_EQ(Upgradepage::CheckCash(), 0);
    EXPECT_EQ(damaged->getString(Upgradepage::Totalcash, "untouched"), "untouched");
    Upgradepage::Addcash(30);
    EXPECT_EQ(Upgradepage::CheckCash(), 30);
}

}  // namespace
}  // namespace vantage::game
