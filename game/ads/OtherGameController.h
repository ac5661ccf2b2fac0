#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace vantage::game {

// One more-games picture, the next one at each showing, across runs.
class OtherGameController : public Component {
    VANTAGE_COMPONENT(OtherGameController)
public:
    static constexpr const char* kKey = "LastShownMGIndex";

    Ref<RawImage> OtherGameImage;
    int OtherGameIndex = 0;

    void onEnable() override;
    void MGBtnClick();
    void Close();

    // Advances the stored position over `count` pictures; -1 for none.
    static int NextIndex(int count);
};

}  // namespace vantage::game
