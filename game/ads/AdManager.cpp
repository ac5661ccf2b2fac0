/*
 * Takes the game from the boot screen to the menu scene, then decides at each reported page or
 * action whether an interstitial occasion is due and which pop-up opens. awake claims the single
 * instance, binds the settings record and fills the XMLReader hooks; start begins the menu load,
 * which runs through LoadFirstScene, OpenMenuScene and LoadScene. The two RunActions overloads
 * work as a pair: a page arms the interstitial through RequestAd, and a later action asks ShowAd
 * for one. The settings record is shared, so values written here are seen by its other holders.
 */
#include "game/ads/AdManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Image.h"
#include "engine/ui/Picture.h"
#include "engine/ui/Text.h"
#include "game/ads/AD_Wrapper.h"
#include "game/ads/Ad_Configs.h"
#include "game/ads/CallbacksController.h"
#include "game/ads/MenuAdPage.h"
#include "game/config/XMLReader.h"
#include "game/rewards/CoinsAddedPopUp.h"
#include "game/rewards/GiftBoxPopUp.h"
#include "game/rewards/OfflineEarningsPage.h"
#include "game/rewards/RatePage.h"
#include "game/rewards/SharePage.h"
#include "game/rewards/SocialBtnsController.h"
#include "game/rewards/WatchToUnlockPopUp.h"
#include "game/ui/ToastHandler.h"

namespace vantage::game {

Ref<AdManager> AdManager::instance;

VANTAGE_REGISTER(AdManager, [](auto& t) {
    t.field("m_publisher", &AdManager::m_publisher);
    t.field("menuAdDelay", &AdManager::menuAdDelay);
    t.field("WelcomeGiftReward", &AdManager::WelcomeGiftReward);
    t.field("RewardToWatchAnotherVideo", &AdManager::RewardToWatchAnotherVideo);
    t.field("OfflineBonus_Hour", &AdManager::OfflineBonus_Hour);
    t.field("DailyBonus", &AdManager::DailyBonus);
    t.field("M_Ad_Configs", &AdManager::M_Ad_Configs);
    t.field("Loading", &AdManager::Loading);
    t.field("ParticlesCamera", &AdManager::ParticlesCamera);
    t.field("Upgrades_N_Camera", &AdManager::Upgrades_N_Camera);
    t.field("LoadingTxt", &AdManager::LoadingTxt);
    t.field("LoadingBar", &AdManager::LoadingBar);
    t.field("MenuAdTexture", &AdManager::MenuAdTexture);
    t.field("ExitAdTexture", &AdManager::ExitAdTexture);
    t.field("MarvoltStoreUrl", &AdManager::MarvoltStoreUrl);
    t.field("MarvoltPrivacyUrl", &AdManager::MarvoltPrivacyUrl);
    t.field("DunhazeStoreUrl", &AdManager::DunhazeStoreUrl);
    t.field("DunhazePrivacyUrl", &AdManager::DunhazePrivacyUrl);
    t.field("YoutubeUrl", &AdManager::YoutubeUrl);
    t.field("TwitterUrl", &AdManager::TwitterUrl);
    t.field("FacebookUrl", &AdManager::FacebookUrl);
    t.field("InstagramUrl", &AdManager::InstagramUrl);
    t.op("LaunchAction", &AdManager::LaunchAction);
    t.op("LoadFirstScene", &AdManager::LoadFirstScene);
    t.op("ShowToast", &AdManager::ShowToast);
    t.op("ShowRatePopUp", &AdManager::ShowRatePopUp);
    t.op("ShowSharePopUp", &AdManager::ShowSharePopUp);
    t.op("ShowMoreGames", &AdManager::ShowMoreGames);
    t.op("PrivayPolicyClick", &AdManager::PrivayPolicyClick);
    t.op("YoutubeSubscribe", &AdManager::YoutubeSubscribe);
    t.op("TwitterFollow", &AdManager::TwitterFollow);
    t.op("FBLike", &AdManager::FBLike);
    t.op("InstagramFollow", &AdManager::InstagramFollow);
    t.op("ShowSocialBtns", &AdManager::ShowSocialBtns);
    t.op("HideSocialBtns", &AdManager::HideSocialBtns);
    t.op("ShowRewardVideoAd", &AdManager::ShowRewardVideoAd);
    t.op("reward", &AdManager::reward);
})

namespace {

// The cosmetic bar creeps this much a frame towards its target (a fraction).
constexpr float kDummyStep = 0.003f;

bool contains(const std::vector<int>& levels, int level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

// Finds the class by its registered type name among the awoken components. The result keeps a
// class with no live object (Absent) apart from a live object that registers no Open operation
// (NotAPopUp).
PopUpOpening openPopUpByName(std::string_view type) {
    Component* live = nullptr;
    for (Component* c : Engine::current().world().components())
        if (c && c->awoken() && c->typeName() == type) live = c;  // the latest, as `instance` is
    if (!live) {
        Log::info(type, " is absent; its opening is skipped");
        return PopUpOpening::Absent;
    }
    if (auto* coins = dynamic_cast<CoinsAddedPopUp*>(live)) {
        // A scene started on its own has no manager: the shipped record then.
        const AdManager* ads = AdManager::instance.get();
        const Ad_Configs& configs = ads ? ads->configs() : *Ad_Configs::shipped();
        const int amount = GiftBoxPopUp::DrawAmount(configs.GiftBoxCoinsList);
        coins->Open(std::max(amount, 0), AdManager::RewardDescType::Gift);
        return PopUpOpening::Opened;
    }
    if (auto* offline = dynamic_cast<OfflineEarningsPage*>(live)) {
        offline->Open(OfflineEarningsPage::kMaxHours);
        return PopUpOpening::Opened;
    }
    if (!live->type().findOperation("Open")) return PopUpOpening::NotAPopUp;
    live->call("Open");
    return PopUpOpening::Opened;
}

// Opens a pop-up through its live instance; an absent one is skipped.
template <typename PopUp>
void openInstance(const char* name) {
    // The instance is looked up at the moment of the call; a missing pop-up gets a log line, not
    // an error.
    if (PopUp* p = PopUp::instance.get())
        p->Open();
    else
        Log::info(name, " is absent; its opening is skipped");
}

void AdManager::awake() {
    // A second boot scene brings a second manager; the first one stays.
    if (instance && instance.get() != this) {
        // The whole object goes, and the early return leaves instance, the record and the hooks
        // with the first manager.
        Engine::current().world().destroy(&gameObject());
        return;
    }
    instance = this;
    if (!M_Ad_Configs) M_Ad_Configs = Ad_Configs::shipped();
    Ad_Configs& c = configs();
    if (!Prefs::hasKey("Version")) c.CurrentVersion = "0";
    Log::setEnabled(c.IsDebugOn == 1);
    // Starting one full delay in the past lets the first occasion through at once: with AdDelay 30
    // this is -30, and ShowAd then asks for a time of at least -30 + 30 = 0.
    c.LastAdShownTime = -float(c.AdDelay);
    IsMenuLoaded = false;
    IsMenuAdShown = false;
    // Both lists are cut to the single code 1 whatever the record held, so ShowAd names AdMob
    // until something refills them.
    c.RotationAdsList = {1};
    c.RotationVideoAdsList = {1};
    if (Upgrades_N_Camera) Upgrades_N_Camera->setActive(false);

    // Each hook captures this Ref and tests it before use, so a call after the manager is gone
    // returns null or does nothing.
    const Ref<AdManager> self(this);
    XMLReader::adManager.M_Ad_Configs = [self]() -> Ad_Configs* {
        return self ? &self->configs() : nullptr;
    };
    XMLReader::adManager.SetInitialAdIndex = [self] {
        if (self) self->SetInitialAdIndex();
    };
    // Replaces a pending wait with one of zero seconds. If the menu load has already begun,
    // OpenMenuScene sees IsMenuLoaded and ends without a second load.
    XMLReader::adManager.OpenMenuNow = [self] {
        if (!self) return;
        if (self->OpenMenuRoutine) self->stopRoutine(self->OpenMenuRoutine);
        self->OpenMenuRoutine = self->startRoutine(self->OpenMenuScene(0, true));
    };
    XMLReader::adManager.LoadFirstScene = [self] {
        if (self) self->LoadFirstScene();
    };
    XMLReader::adManager.MgImgList = [self]() -> std::vector<std::shared_ptr<Picture>>* {
        return self ? &self->MgImgList : nullptr;
    };
}

// A destroyed duplicate also comes through here; without the test it would clear the instance and
// hooks of the manager that stays.
void AdManager::onDestroy() {
    if (instance.get() != this) return;
    instance.reset();
    XMLReader::adManager = {};
}

// awake has settled instance by now, so a duplicate fails the first test. A non-zero handle means
// already listening, which keeps a repeated enable from adding a second listener.
void AdManager::onEnable() {
    if (instance.get() != this || sceneListener_) return;
    const Ref<AdManager> self(this);
    sceneListener_ =
        SceneManager::get().addSceneLoadedListener([self](int index, const std::string&) {
            if (self) self->onSceneLoaded(index);
        });
}

void AdManager::onDisable() {
    if (sceneListener_) SceneManager::get().removeSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
}

// Gives the live, writable record, not a copy. The fallback reference stays valid because the
// asset cache holds the shipped record after the temporary pointer is gone.
Ad_Configs& AdManager::configs() const {
    return M_Ad_Configs ? *M_Ad_Configs : *Ad_Configs::shipped();
}

void AdManager::start() {
    Application::setKeepScreenOn(true);
    SetInitialAdIndex();
    // A fraction, as the real load progress is: the cosmetic part of the bar
    // never passes 16 %, and the real progress takes over from there.
    DummyLoadingvalue = Random::range(0.01f, 0.16f);
    DummyLoadingPercentage = 0;
    FinalLoadingPercentage = 0;
    showLoading(true);
    LoadFirstScene();
    gameObject().setName("AdManager");
}

void AdManager::showLoading(bool on) {
    if (Loading) Loading->setActive(on);
}

// The text is rounded down and the bar is not: 0.157 reads "Loading 15%" while the bar fills to
// 0.157.
void AdManager::setLoadingShown(float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    if (LoadingTxt) LoadingTxt->text = "Loading " + std::to_string(int(std::floor(f * 100))) + "%";
    if (LoadingBar) LoadingBar->setFillAmount(f);
}

// A repeated call before the menu load starts cancels the pending wait and begins a new one;
// afterwards it just hides the loading screen.
void AdManager::LoadFirstScene() {
    showLoading(false);
    if (IsMenuLoaded) return;
    showLoading(true);
    if (OpenMenuRoutine) stopRoutine(OpenMenuRoutine);
    // With the settings document already read there is nothing to wait for; otherwise the menu
    // waits 3 s, which the OpenMenuNow hook can cut short.
    const bool documentRead = XMLReader::Instance && XMLReader::Instance->IsXmlDataLoaded;
    OpenMenuRoutine = startRoutine(OpenMenuScene(documentRead ? 0.0f : 3.0f, false));
}

Routine AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
    (void)IsFromXml;
    co_await waitSeconds(waitTime);
    // Tested after the wait, because another path may have begun the load meanwhile, and set
    // before the load starts, so a second routine does not open the scene again.
    if (IsMenuLoaded) co_return;
    IsMenuLoaded = true;
    // LoadScene is a routine of its own, so stopping OpenMenuRoutine does not stop a load already
    // begun.
    startRoutine(LoadScene());
}

Routine AdManager::LoadScene() {
    co_await nextFrame();
    Log::info("opening the menu scene");
    AsyncOperationPtr load = SceneManager::get().loadSceneAsync(1);
    while (!load->isDone()) {
        FinalLoadingPercentage = load->progress();
        // Progress below the cosmetic target is held back so the bar does not jump down: with a
        // target of 0.10, a real 0.05 is not shown and a real 0.30 shows 30%.
        if (FinalLoadingPercentage > DummyLoadingvalue) setLoadingShown(FinalLoadingPercentage);
        co_await nextFrame();
    }
    if (load->failed()) {
        // The boot screen stays up with a word for the player, never a black screen.
        Log::error("the menu scene cannot be opened: ", load->error());
        if (LoadingTxt) LoadingTxt->text = "The menu could not be loaded";
    }
}

// The creep ends when either value reaches the target. At 0.003 a frame a target of 0.15 takes
// about 50 frames, so its speed follows the frame rate, not the clock.
void AdManager::update() {
    if (FinalLoadingPercentage < DummyLoadingvalue && DummyLoadingPercentage < DummyLoadingvalue) {
        DummyLoadingPercentage = std::min(DummyLoadingPercentage + kDummyStep, DummyLoadingvalue);
        _tempLoading = int(std::floor(DummyLoadingPercentage * 100));
        setLoadingShown(DummyLoadingPercentage);
    }
}

// Scene 1 is the menu, and anything below it is ignored. IsLaunchAdChecked makes later scene loads
// return at once, so the launch action is scheduled here a single time.
void AdManager::onSceneLoaded(int index) {
    if (index < 1 || IsLaunchAdChecked) return;
    showLoading(false);
    IsForceHideBannerAd = false;
    invoke(&AdManager::LaunchAction, 3);
    IsLaunchAdChecked = true;
}

// ShowAd still needs an armed index, so this gives no occasion unless a page has called RequestAd
// first.
void AdManager::LaunchAction() {
    RunActions(Actiontype::Launch_Ad, 1, 0);
}

// Handles arrival on a page. Menu, LvlSelection and Upgrade arm an interstitial when their Play
// action is switched on, so the action that follows can use it; LCPage and LFPage open pop-ups by
// level number instead.
void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
    const Ad_Configs& c = configs();
    const auto entry = [&c](Actiontype a) {
        return size_t(a) < c.M_Ad_ButtonAction.size() && c.M_Ad_ButtonAction[size_t(a)].IsActive;
    };
    const size_t page = size_t(CurrentPage);
    IsShowBannerAd = page < c.M_Ad_BannerAtPage.size() && c.M_Ad_BannerAtPage[page].IsActive;
    Log::info("RunActions page ", name(CurrentPage), " level ", LvlNo, " score ", score);
    switch (CurrentPage) {
        case PageType::Menu:
            if (entry(Actiontype::Menu_Play)) RequestAd();
            // The advert page needs its picture and opens once. It holds the banner back, and the
            // next arrival at the menu takes the else branch, which lifts that.
            if (c.IsMenuAdOn == 1 && !IsMenuAdShown && MenuAdTexture) {
                IsForceHideBannerAd = true;
                openPopUp<MenuAdPage>("MenuAdPage");
                IsMenuAdShown = true;
            } else {
                IsForceHideBannerAd = false;
            }
            break;
        case PageType::LvlSelection:
            if (entry(Actiontype::LvlSelection_Play)) RequestAd();
            break;
        case PageType::Upgrade:
            if (entry(Actiontype::Upgrade_Play)) RequestAd();
            break;
        case PageType::InGame:
            if (c.IsAdsOn == 1) RequestAd();
            IsForceHideBannerAd = false;
            break;
        case PageType::LCPage:
            // Both checks run, so one completed level may ask for two pop-ups: a rating or sharing
            // one first, then a gift or unlock one.
            RatingOrSharingCheck(LvlNo);
            CompletionPopUpCheck(LvlNo);
            break;
        case PageType::LFPage:
            FailurePopUpCheck(LvlNo);
            break;
        default:
            break;
    }
}

template <typename PopUp>
void AdManager::openPopUp(const char* type) {
    // Recorded before the lookup, so the list also holds pop-ups that turned out to be absent.
    popUpsOpened.push_back(type);
    openInstance<PopUp>(type);
}

// A missing IsRated counts as not rated. Rating wins when a level is in both lists; once IsRated
// is no longer "false", the same level falls through to sharing.
void AdManager::RatingOrSharingCheck(int level) {
    const Ad_Configs& c = configs();
    const bool online = isWifi_OR_Data_Availble();
    if (online && contains(c.RatingPopInLevels, level) &&
        Prefs::getString("IsRated", "false") == "false")
        ShowRatePopUp();
    else if (online && contains(c.SharingPopInLevels, level))
        ShowSharePopUp();
}

// A gift level ends the check, so the unlock offer is left out even when the level is in its list
// too.
void AdManager::CompletionPopUpCheck(int level) {
    if (!isWifi_OR_Data_Availble()) return;
    const Ad_Configs& c = configs();
    if (contains(c.GiftPopInLevels, level)) {
        openPopUp<GiftBoxPopUp>("GiftBoxPopUp");
        return;
    }
    if (contains(c.WatchToUnlockPopList_LC, level) &&
        Prefs::getInt("UpgradeSingleItemWatch", 0) == 0)
        openPopUp<WatchToUnlockPopUp>("WatchToUnlockPopUp");
}

void AdManager::FailurePopUpCheck(int level) {
    if (isWifi_OR_Data_Availble() && contains(configs().WatchToUnlockPopList_LF, level))
        openPopUp<WatchToUnlockPopUp>("WatchToUnlockPopUp");
}

// Level and score are logged and do not steer the choice. The first action sets the rewarded-video
// index before the switch test, so this happens even when that action is off.
void AdManager::RunActions(Actiontype CurrentAction, int LvlNo, int score) {
    Ad_Configs& c = configs();
    Log::info("RunActions action ", name(CurrentAction), " level ", LvlNo, " score ", score,
              " value ", int(CurrentAction));
    if (!RequestRwdFirstTime) {
        RequestRewardVideo();
        RequestRwdFirstTime = true;
    }
    const size_t i = size_t(CurrentAction);
    if (i >= c.M_Ad_ButtonAction.size() || !c.M_Ad_ButtonAction[i].IsActive) return;
    ShowAd();
    // Switches the launch entry off in the shared record after its first pass, whether or not
    // ShowAd found an occasion.
    if (CurrentAction == Actiontype::Launch_Ad) c.M_Ad_ButtonAction[i].IsActive = false;
}

// Arms ShowAd by setting the index to 0. When IsAdsOn is not 1 the index is left as it was, not
// reset.
void AdManager::RequestAd() {
    if (configs().IsAdsOn == 1) AdIndexAtRAdsList = 0;
}

// Needs an armed index, a non-empty rotation list and a passed interval. With AdDelay 30 and the
// last occasion at 100 s, a call at 129 s is refused and one at 130 s goes through. An occasion
// here is a log line and an entry in adOccasions; no network is called.
void AdManager::ShowAd() {
    Ad_Configs& c = configs();
    const double now = Time::time();
    if (AdIndexAtRAdsList >= 0 && !c.RotationAdsList.empty() &&
        now >= double(c.LastAdShownTime) + double(c.AdDelay)) {
        const int code = c.RotationAdsList[size_t(AdIndexAtRAdsList) % c.RotationAdsList.size()];
        const char* network = code == 1   ? "AdMob"
                              : code == 2 ? "Kovan"
                              : code == 3 ? "IronSource"
                                          : nullptr;
        if (network)
            Log::info("interstitial occasion: ", network);
        else
            Log::info("interstitial occasion: adverts not activated (network code ", code, ")");
        // An unknown code is recorded too and restarts the interval; a refused call does neither.
        adOccasions.push_back(code);
        c.LastAdShownTime = float(now);
    } else {
        Log::info(
            "no interstitial occasion: the interval has not passed or adverts are not "
            "activated");
    }
}

// Disarms interstitials until the next RequestAd. LastAdShownTime is derived from AdDelay, so it
// has to be set again when the delay changes.
void AdManager::SetInitialAdIndex() {
    Ad_Configs& c = configs();
    IsForceHideBannerAd = true;
    AdIndexAtRAdsList = AdIndexAtVideoRAdsList = AdIndexAtBannerAdsList = -1;
    c.LastAdShownTime = -float(c.AdDelay);
    // From -1 this gives 0. The modulo is skipped for an empty list, where it would divide by
    // zero.
    AdIndexAtBannerAdsList += 1;
    if (!c.RotationBannerAdsList.empty())
        AdIndexAtBannerAdsList %= int(c.RotationBannerAdsList.size());
}

bool AdManager::isWifi_OR_Data_Availble() {
    return AD_Wrapper::networkReachable();
}

void AdManager::ShowToast(std::string msg) {
    if (ToastHandler::Instance) ToastHandler::Instance->ShowToast(std::move(msg));
}

void AdManager::ShowRatePopUp() {
    openPopUp<RatePage>("RatePage");
}

void AdManager::ShowSharePopUp() {
    openPopUp<SharePage>("SharePage");
}

void AdManager::ShowMoreGames() {
    if (m_publisher == e_publisher::Marvolt)
        openLink(MarvoltStoreUrl);
    else if (m_publisher == e_publisher::Dunhaze)
        openLink(DunhazeStoreUrl);
}

void AdManager::PrivayPolicyClick() {
    if (m_publisher == e_publisher::Marvolt)
        openLink(MarvoltPrivacyUrl);
    else if (m_publisher == e_publisher::Dunhaze)
        openLink(DunhazePrivacyUrl);
}

// The key is stored right after the link call, and the coins follow 2 s later. A reward of 0 or
// less still stores the key but adds no coins.
void AdManager::follow(const std::string& url, const char* key, int rewardCoins) {
    openLink(url);
    Prefs::setString(key, "true");
    if (rewardCoins > 0) AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing);
}

void AdManager::YoutubeSubscribe(int rewardCoins) {
    follow(YoutubeUrl, "YoutubeUsed", rewardCoins);
}

void AdManager::TwitterFollow(int rewardCoins) {
    follow(TwitterUrl, "TwitterUsed", rewardCoins);
}

void AdManager::FBLike(int rewardCoins) {
    follow(FacebookUrl, "FacebookUsed", rewardCoins);
}

void AdManager::InstagramFollow(int rewardCoins) {
    follow(InstagramUrl, "InstagramUsed", rewardCoins);
}

void AdManager::ShowSocialBtns() {
    openInstance<SocialBtnsController>("SocialBtnsController");
}

void AdManager::HideSocialBtns() {
    if (SocialBtnsController* row = SocialBtnsController::instance.get()) row->Close();
}

// The reward comes back through a callback that may outlast this manager, so it holds a Ref and
// tests it.
void AdManager::ShowRewardVideoAd() {
    if (!AD_Wrapper::instance) return;
    AD_Wrapper::instance->ShowRewarded([self = Ref<AdManager>(this)] {
        if (self) self->reward();
    });
}

void AdManager::reward() {
    ShowToast(" Rewarded ");
}

void AdManager::RequestRewardVideo() {
    AdIndexAtVideoRAdsList = 0;
}

// Keeps the callback and starts no video; a second call replaces one still waiting.
// VideoWatchedSuccessfully delivers the answer.
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
    RewardSuccessEvent = std::move(SuccessCallback);
}

// The callback is moved out and the member cleared before the call, so it runs once per
// registration and may register a new one from inside without losing it. The explicit nullptr is
// needed because a moved-from std::function is left in an unspecified state.
void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
    if (!RewardSuccessEvent) return;
    RewardVideoCallback pending = std::move(RewardSuccessEvent);
    RewardSuccessEvent = nullptr;
    pending(isRewarded);
}

void AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
    startRoutine(CoinsAfter(waitTime, coins, TypeofDesc));
}

Routine AdManager::CoinsAfter(float waitTime, int coins, RewardDescType TypeofDesc) {
    co_await waitSeconds(waitTime);
    // Looked up after the wait, since the controller may have come or gone meanwhile; with none,
    // the coins are not added.
    if (CallbacksController::instance)
        CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

void AdManager::openLink(const std::string& url) {
    if (!url.empty()) UrlOpener::get().open(url);
}

// The array must follow the enum's order, since the value is the index. Ad_Configs checks its JSON
// tables against this and the Actiontype overload, so changing a text here changes which files
// load.
const char* AdManager::name(PageType page) {
    static constexpr const char* names[] = {"Menu",   "LvlSelection", "Upgrade", "InGame",
                                            "LCPage", "LFPage",       "Pause",   "Settings",
                                            "Store",  "Loading"};
    const int i = int(page);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "?";
}

const char* AdManager::name(Actiontype action) {
    static constexpr const char* names[] = {"Launch_Ad",    "Menu_Play",   "LvlSelection_Play",
                                            "Upgrade_Play", "Lvl_Win",     "Lvl_Fail",
                                            "Pause_Home",   "Pause_Click", "LC_Next"};
    const int i = int(action);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "?";
}

const char* AdManager::name(RewardType type) {
    static constexpr const char* names[] = {"WelcomeGift", "Coins",           "DoubleCoins",
                                            "Resume",      "WatchVideoAgain", "Gift"};
    const int i = int(type);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "?";
}

const char* AdManager::name(RewardDescType type) {
    static constexpr const char* names[] = {"WelcomeGift",  "WatchVideo", "Sharing", "Rating",
                                            "Notification", "Gift",       "Other"};
    const int i = int(type);
    return i >= 0 && i < int(std::size(names)) ? names[i] : "?";
}

}  // namespace vantage::game
