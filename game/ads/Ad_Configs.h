#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LoadError.h"
#include "game/ads/AdManager.h"

namespace vantage::game {

struct Ad_ButtonAction {
    AdManager::Actiontype CurrentAction = AdManager::Actiontype::Launch_Ad;
    bool IsActive = false;
};

struct Ad_BannerAtPage {
    AdManager::PageType CurrentPage = AdManager::PageType::Menu;
    bool IsActive = false;
};

// The live advert and pop-up settings. The shipped values are
// assets/ads/Ad_Configs.json; the remote document changes them in memory
// only, so every launch starts again from the shipped ones.
class Ad_Configs {
public:
    static constexpr int kActionCount = 9;  // Launch_Ad .. LC_Next
    static constexpr int kPageCount = 10;   // Menu .. Loading

    std::string CurrentVersion;
    int AdDelay = 90;
    float LastAdShownTime = 0;
    int IsDebugOn = 0;
    int IsAdsOn = 0;
    int IsMenuAdOn = 0;
    std::vector<int> WatchToUnlockPopList_LC;
    std::vector<int> WatchToUnlockPopList_LF;
    std::vector<int> RatingPopInLevels;
    std::vector<int> SharingPopInLevels;
    std::vector<int> GiftPopInLevels;
    std::vector<int> GiftBoxCoinsList;
    std::string MenuAdImgLink;
    std::string MenuAdLinkTo;
    std::string ExitAdImgLink;
    std::string ExitAdLinkTo;
    std::string MenuAdUrl;
    std::vector<std::string> MgImgLinkList;
    std::vector<std::string> MgLinkToList;
    std::vector<Ad_ButtonAction> M_Ad_ButtonAction;
    std::vector<Ad_BannerAtPage> M_Ad_BannerAtPage;
    std::vector<int> RotationAdsList = {1, 2};
    std::vector<int> RotationVideoAdsList = {1, 2};
    std::vector<int> RotationBannerAdsList = {1, 2};
    std::vector<int> AdPriorityList = {1, 1, 1};
    int AdStartFromlvl = 0;

    // A new record: every switch off, one table entry per action and per page.
    Ad_Configs();
    ~Ad_Configs();
    Ad_Configs(const Ad_Configs&) = default;
    Ad_Configs& operator=(const Ad_Configs&) = default;

    // The reference values for whoever prepares the shipped record.
    void InitValues();

    // Reads a record file; an error names the place when a field is missing,
    // of the wrong kind, unknown, or a switch table does not have exactly one
    // entry per value in value order.
    static LoadResult<Ad_Configs> parse(std::string_view text, const std::string& file);

    // The shipped record of this run ("Ad_Configs"); a broken file is logged
    // and a new record with every switch off stands in for it.
    static std::shared_ptr<Ad_Configs> shipped();
    static std::shared_ptr<Ad_Configs> load(const std::string& name);

    static constexpr size_t kMaxFileBytes = 256 * 1024;
};

}  // namespace vantage::game
