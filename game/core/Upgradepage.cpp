#include "game/core/Upgradepage.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace vantage::game {

std::string Upgradepage::Gunsunlocked = "Gunsunlockedquillfen";
std::string Upgradepage::Totalcash = "Totalcashquillfen";
std::string Upgradepage::Totalmissionsunlocked = "Totalmissionsunlockedquillfen";
std::string Upgradepage::Sensitivityvalue = "Sensitivityvaluequillfen";
int Upgradepage::Gunindexvalue = 0;
int Upgradepage::Showwatchvideopopupcount = 0;

namespace {

constexpr const char* kFirstRunUnlocks = "10000000000000000000000";

void storeBalance(int64_t balance) {
    Prefs::setInt(Upgradepage::Totalcash, int(std::clamp<int64_t>(balance, INT32_MIN, INT32_MAX)));
}

}  // namespace

void Upgradepage::Initializedata() {
    const Prefs::Batch defaults;
    if (!Prefs::hasKey(Gunsunlocked)) Prefs::setString(Gunsunlocked, kFirstRunUnlocks);
    if (!Prefs::hasKey(Totalcash)) Prefs::setInt(Totalcash, 0);
    if (!Prefs::hasKey(Totalmissionsunlocked)) Prefs::setInt(Totalmissionsunlocked, 1);
    if (!Prefs::hasKey(Sensitivityvalue)) Prefs::setInt(Sensitivityvalue, 5);
}

void Upgradepage::Addcash(int Cashvalue) {
    storeBalance(int64_t(CheckCash()) + Cashvalue);
}

void Upgradepage::Deductcash(int Cashvalue) {
    storeBalance(int64_t(CheckCash()) - Cashvalue);
}

int Upgradepage::CheckCash() {
    return Prefs::getInt(Totalcash);
}

void Upgradepage::Unlockbikenow(int indexvalue) {
    std::string unlocks = Prefs::getString(Gunsunlocked);
    if (indexvalue < 0 || size_t(indexvalue) >= unlocks.size()) {
        Log::error("Unlockbikenow: weapon ", indexvalue, " is outside the unlock text (",
                   unlocks.size(), " weapons)");
        return;
    }
    unlocks[size_t(indexvalue)] = '1';
    Prefs::setString(Gunsunlocked, unlocks);
}

bool Upgradepage::Purchasegun(int indexvalue, int price) {
    if (CheckCash() < price) return false;
    if (indexvalue < 0 || size_t(indexvalue) >= Prefs::getString(Gunsunlocked).size()) {
        Log::error("Purchasegun: weapon ", indexvalue, " is outside the unlock text; not bought");
        return false;
    }
    const Prefs::Batch purchase;
    Unlockbikenow(indexvalue);
    Deductcash(price);
    return true;
}

}  // namespace vantage::game
