#pragma once
#include <string>

namespace vantage::game {

// The weapon page. Its statics are the progress operations every other part
// of the game goes through, and the names of the progress keys.
class Upgradepage {
public:
    static std::string Gunsunlocked;
    static std::string Totalcash;
    static std::string Totalmissionsunlocked;
    static std::string Sensitivityvalue;

    // The rifle chosen for the next level; not kept across runs.
    static int Gunindexvalue;
    // Level starts in this run; the weapon page's video offer waits for the first.
    static int Showwatchvideopopupcount;

    // First-run defaults; keys that exist are left alone.
    static void Initializedata();
    // The balance saturates at the limits of a 32-bit int rather than wrap.
    static void Addcash(int Cashvalue);
    static void Deductcash(int Cashvalue);
    static int CheckCash();
    // Marks weapon `indexvalue` as unlocked in the unlock text.
    static void Unlockbikenow(int indexvalue);
    // The buy button's work: with at least `price` coins, unlocks the weapon
    // and pays for it as one change of the store; false (nothing changed) with
    // fewer coins or a weapon outside the unlock text.
    static bool Purchasegun(int indexvalue, int price);
};

}  // namespace vantage::game
