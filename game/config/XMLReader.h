#pragma once
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LoadError.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Picture.h"
#include "game/ads/Ad_Configs.h"
#include "game/config/DataHandler.h"

namespace vantage::game {

// What the reader asks of the ad manager. The ad manager fills these in when
// it wakes and empties them when it goes; an empty one is an absent
// component, and the call is skipped.
struct AdManagerLink {
    std::function<Ad_Configs*()> M_Ad_Configs;  // the live record; else the shipped one
    std::function<void()> SetInitialAdIndex;
    // Stops the pending menu-opening routine and opens the menu with no wait.
    std::function<void()> OpenMenuNow;
    std::function<void()> LoadFirstScene;
    std::function<std::vector<std::shared_ptr<Picture>>*()> MgImgList;
};

// Reads the remote configuration document once per launch, applies it to the
// live settings, fetches the more-games pictures one after another and asks
// the ad manager to open the menu.
class XMLReader : public Component {
    VANTAGE_COMPONENT(XMLReader)
public:
    static Ref<XMLReader> Instance;
    static AdManagerLink adManager;

    pugi::xml_node MainNode;
    bool IsXmlDataLoaded = false;
    std::unique_ptr<DataHandler> DataHandlerRef;
    pugi::xml_node MoreGamesNode;
    int NextMGIndex = 0;
    bool IsMgOn = false;
    bool chainRunning = false;
    bool finished = false;  // the start-up routine has run to its end
    // Time-outs of each request (the location, the document, every picture):
    // a server that stalls costs at most this, while frames go on.
    HttpLimits requestLimits;
    // Image slots when no ad manager holds them.
    std::vector<std::shared_ptr<Picture>> MgImgList;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // Applies every section in order to `record`; stops at the first fault
    // (its place is "GameData/<element>@<attribute>"), leaving what came
    // before applied.
    LoadResult<void> ReadAllCommonXmlData(Ad_Configs& record);

    Ad_Configs& configs() const;
    std::vector<std::shared_ptr<Picture>>& slots();

    static constexpr size_t kMaxLoggedBytes = 4096;

private:
    void applySections(Ad_Configs& record);
    Routine LoadAllCommonXMLNew();
    Routine DownloadImg(int Index);
    int IsFoundMGLink(int Index);

    std::shared_ptr<pugi::xml_document> doc_;
};

}  // namespace vantage::game
