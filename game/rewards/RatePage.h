#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// Five stars: four or five send the player to the store listing, fewer only
// thank them. Either way the player is not asked again.
class RatePage : public Component {
    VANTAGE_COMPONENT(RatePage)
public:
    using RateSuccessCheck = std::function<void()>;

    static Ref<RatePage> instance;
    // Raised once the player has rated or declined.
    static std::map<int, RateSuccessCheck> RateSuccessCallBack;
    static int listen(RateSuccessCheck handler);
    static void unlisten(int token);

    Ref<GameObject> PopUp;
    std::vector<Ref<GameObject>> FillStars;
    Ref<GameObject> RateBtn;
    Ref<GameObject> ThankYouBtn;
    Ref<Text> Desc;

    void awake() override;

    void Open();
    void StarClick(int StarCount);
    void RateClick();
    void ThankYouClick();
    void Close();

    static std::string StoreLink();

private:
    static void raise();
};

}  // namespace vantage::game
