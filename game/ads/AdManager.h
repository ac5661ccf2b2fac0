#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace vantage {
class Image;
class Text;
struct Picture;
}  // namespace vantage

namespace vantage::game {

class Ad_Configs;

// The long-lived publisher manager of the boot scene: it opens the menu,
// paces interstitial occasions, opens the pop-ups the live settings give to
// level numbers and offers small services to the pages. Pages report their
// arrival and the player's actions here; a level started on its own has none,
// so callers check `instance` first.
class AdManager : public Component {
    VANTAGE_COMPONENT(AdManager)
public:
    enum class PageType {
        Menu = 0,
        LvlSelection = 1,
        Upgrade = 2,
        InGame = 3,
        LCPage = 4,
        LFPage = 5,
        Pause = 6,
        Settings = 7,
        Store = 8,
        Loading = 9
    };
    enum class Actiontype {
        Launch_Ad = 0,
        Menu_Play = 1,
        LvlSelection_Play = 2,
        Upgrade_Play = 3,
        Lvl_Win = 4,
        Lvl_Fail = 5,
        Pause_Home = 6,
        Pause_Click = 7,
        LC_Next = 8
    };
    enum class RewardType {
        WelcomeGift = 0,
        Coins = 1,
        DoubleCoins = 2,
        Resume = 3,
        WatchVideoAgain = 4,
        Gift = 5
    };
    enum class RewardDescType {
        WelcomeGift = 0,
        WatchVideo = 1,
        Sharing = 2,
        Rating = 3,
        Notification = 4,
        Gift = 5,
        Other = 6
    };
    enum class Ad_Type { Admob = 0, IronSource = 1, Kovan = 2, FB = 3 };
    enum class GameCategory {
        Driving = 0,
        Simulation = 1,
        Action = 2,
        Racing = 3,
        Casual = 4,
        Tapping = 5,
        Match3 = 6,
        Other = 7
    };
    enum class e_publisher { Marvolt = 0, Dunhaze = 1 };

    using RewardVideoCallback = std::function<void(bool isRewarded)>;

    static Ref<AdManager> instance;

    // Editor values.
    e_publisher m_publisher = e_publisher::Marvolt;
    float menuAdDelay = 1;
    int WelcomeGiftReward = 500;
    int RewardToWatchAnotherVideo = 100;
    int OfflineBonus_Hour = 200;
    int DailyBonus = 1000;
    std::shared_ptr<Ad_Configs> M_Ad_Configs;  // the shipped record when not set
    Ref<GameObject> Loading;
    Ref<GameObject> ParticlesCamera;
    Ref<GameObject> Upgrades_N_Camera;
    Ref<Text> LoadingTxt;
    Ref<Image> LoadingBar;
    std::shared_ptr<Picture> MenuAdTexture;
    std::shared_ptr<Picture> ExitAdTexture;
    // The publishers' store and privacy pages and the maker's social pages.
    std::string MarvoltStoreUrl, MarvoltPrivacyUrl, DunhazeStoreUrl, DunhazePrivacyUrl;
    std::string YoutubeUrl, TwitterUrl, FacebookUrl, InstagramUrl;

    std::vector<std::shared_ptr<Picture>> MgImgList;
    bool IsMenuLoaded = false;
    bool IsMenuAdShown = false;
    bool IsForceHideBannerAd = true;
    int AdIndexAtRAdsList = -1;
    int AdIndexAtVideoRAdsList = -1;
    int AdIndexAtBannerAdsList = -1;
    RewardVideoCallback RewardSuccessEvent;
    bool IsShowBannerAd = false;
    bool RequestRwdFirstTime = false;
    uint64_t OpenMenuRoutine = 0;
    float DummyLoadingvalue = 0;
    float DummyLoadingPercentage = 0;
    float FinalLoadingPercentage = 0;
    int _tempLoading = 0;
    bool IsLaunchAdChecked = false;

    // Each shown or failed interstitial occasion of the action path, as the
    // network code it names (for the log and for tests).
    std::vector<int> adOccasions;
    // Every pop-up the manager asked to open, by class name, in order.
    std::vector<std::string> popUpsOpened;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onDestroy() override;

    Ad_Configs& configs() const;

    void RunActions(PageType CurrentPage, int LvlNo, int score);
    void RunActions(Actiontype CurrentAction, int LvlNo, int score);

    void LoadFirstScene();
    Routine OpenMenuScene(float waitTime, bool IsFromXml);
    void SetInitialAdIndex();
    static bool isWifi_OR_Data_Availble();
    void ShowToast(std::string msg);
    void ShowRatePopUp();
    void ShowSharePopUp();
    void ShowMoreGames();
    void PrivayPolicyClick();
    void YoutubeSubscribe(int rewardCoins);
    void TwitterFollow(int rewardCoins);
    void FBLike(int rewardCoins);
    void InstagramFollow(int rewardCoins);
    void ShowSocialBtns();
    void HideSocialBtns();

    // Rewarded videos.
    void ShowRewardVideoAd();
    void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
    void VideoWatchedSuccessfully(bool isRewarded);
    void reward();
    void RequestRewardVideo();
    void AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);

    // Kept for the pages; they do nothing in this game.
    void FacebookShare(int) {}
    void ShowLeaderBoards() {}
    void ShowAchievements() {}
    void SubmitScore(int) {}
    void UnlockAchievements(int) {}
    void EnableParticlesCamera() {}
    void DisableParticlesCamera() {}
    void CheckNShowBannerAd() {}
    void hideBannerAd() {}
    void Request_Banner_Ad() {}
    void SetInterstitalAdInpages() {}
    void SetBannerAdInpages() {}
    void CheckNDisplayReopenPopups() {}

    // The launch action, 3 s after the menu scene has loaded.
    void LaunchAction();

    // Through the platform's link opener, which decides what may open.
    static void openLink(const std::string& url);

    static const char* name(PageType page);
    static const char* name(Actiontype action);
    static const char* name(RewardType type);
    static const char* name(RewardDescType type);

private:
    Routine LoadScene();
    Routine CoinsAfter(float waitTime, int coins, RewardDescType TypeofDesc);
    void onSceneLoaded(int index);
    void RequestAd();
    void ShowAd();
    void RatingOrSharingCheck(int level);
    void CompletionPopUpCheck(int level);
    void FailurePopUpCheck(int level);
    void follow(const std::string& url, const char* key, int rewardCoins);
    template <typename PopUp>
    void openPopUp(const char* type);
    void showLoading(bool on);
    void setLoadingShown(float fraction);

    uint64_t sceneListener_ = 0;
};

// What the --popup play-test option found for the class it names.
enum class PopUpOpening { Opened, Absent, NotAPopUp };

// Opens the live pop-up of a class given by name (the --popup play-test
// option). The two whose Open takes arguments get a flow's own: the coins
// pop-up a gift box's draw, the offline earnings page its cap of hours.
PopUpOpening openPopUpByName(std::string_view type);

}  // namespace vantage::game

VANTAGE_ENUM_NAMES(vantage::game::AdManager::PageType, "Menu", "LvlSelection", "Upgrade", "InGame",
                   "LCPage", "LFPage", "Pause", "Settings", "Store", "Loading")
VANTAGE_ENUM_NAMES(vantage::game::AdManager::Actiontype, "Launch_Ad", "Menu_Play",
                   "LvlSelection_Play", "Upgrade_Play", "Lvl_Win", "Lvl_Fail", "Pause_Home",
                   "Pause_Click", "LC_Next")
VANTAGE_ENUM_NAMES(vantage::game::AdManager::e_publisher, "Marvolt", "Dunhaze")
VANTAGE_ENUM_NAMES(vantage::game::AdManager::RewardDescType, "WelcomeGift", "WatchVideo", "Sharing",
                   "Rating", "Notification", "Gift", "Other")
