#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace vantage {
class Animator;
class Camera;
class Image;
class Text;
}  // namespace vantage

namespace vantage::game {

// The weapon page of the menu scene. Its statics are the progress operations
// every other part of the game goes through, and the names of the progress keys.
class Upgradepage : public Component {
    VANTAGE_COMPONENT(Upgradepage)
public:
    // One rifle's figures as the page shows them; written from the rifle list.
    struct Weapons {
        int Powervalue = 0;
        int Damage = 0;
        int Bullets = 0;
        static void describe(FieldList<Weapons>& l) {
            l.field("Powervalue", &Weapons::Powervalue);
            l.field("Damage", &Weapons::Damage);
            l.field("Bullets", &Weapons::Bullets);
        }
    };

    static std::string Gunsunlocked;
    static std::string Totalcash;
    static std::string Totalmissionsunlocked;
    static std::string Sensitivityvalue;

    // The rifle chosen for the next level; not kept across runs.
    static int Gunindexvalue;
    // Level starts in this run; the weapon page's video offer waits for the first.
    static int Showwatchvideopopupcount;

    static Ref<Upgradepage> Obj;

    Ref<Animator> Setanim;
    Ref<Camera> Upgradecam;
    Ref<GameObject> Buytbutton;
    Ref<GameObject> Playbutton;
    Ref<GameObject> Loadingset;
    std::vector<int> Bikescosts;
    Ref<Text> _Pricetext;
    Ref<Text> Availablecahtext;
    Ref<GameObject> Allweapons;
    Ref<GameObject> Watchvideopopup;
    Ref<Text> Assignpower, Assigndamage, Assignbullets;
    Ref<Image> Nextbutton, Previousbutton;
    std::vector<Weapons> UpgradeWeapons;
    std::vector<Ref<GameObject>> Allguns;
    Color Colorvalue{1, 1, 1, 1};
    Ref<Animator> Gunanim;
    bool IsWatchvideopopupopened = false;
    // The shown rifle's name, and the figure bars: each fills to its figure
    // over the largest of that figure among the rifles.
    Ref<Text> Gunnametext;
    std::vector<std::string> Gunnames;
    Ref<Image> Powerbar, Damagebar, Bulletsbar;
    int Maxpower = 1, Maxdamage = 1, Maxbullets = 1;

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
    // Whether rifle `indexvalue` is owned.
    static bool Owned(int indexvalue);

    void awake() override;
    void onDestroy() override;

    void Upgradeup();
    void UpgradeDown();
    void Disablenow();
    void Nextbuttonclicked();
    void Prevbuttonclicked();
    void Purchasegunnow();
    void Playbuttonclicked();
    void Backbuttonclicked();
    void ShowMenunow();
    void Watchvideounlockgun();
    void Closewatchvideopopup();
    void CheckGuns();
    void CheckCashfunc();
    void Checkwatchvideopopup();

private:
    void showFigures(int i);
    bool loading_ = false;
};

}  // namespace vantage::game
