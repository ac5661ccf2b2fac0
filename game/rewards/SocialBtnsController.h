#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// One follow button at a time, turning through the four networks; each pays
// its coins once, across runs.
class SocialBtnsController : public Component {
    VANTAGE_COMPONENT(SocialBtnsController)
public:
    static Ref<SocialBtnsController> instance;
    static constexpr const char* kUsedKeys[4] = {"FacebookUsed", "YoutubeUsed", "TwitterUsed",
                                                 "InstagramUsed"};

    Ref<GameObject> FacebookBtn, YoutubeBtn, TwitterBtn, InstagramBtn;
    Ref<Text> FBCoinsTxt, YoutubeCoinsTxt, TwitterCoinsTxt, InstagramCoinsTxt;
    int FBRewardCoins = 0, YoutubeRewardCoins = 0, TwitterRewardCoins = 0, InstagramRewardCoins = 0;
    int BtnType = 0;
    bool IsFoundPossibility = false;

    void awake() override;
    void onEnable() override;

    void Open();
    void Close();
    void FacebookBtnClick();
    void YoutubeBtnClick();
    void TwitterBtnClick();
    void InstagramBtnClick();

    // The rotation step: the position of the network to offer, or -1 when
    // all are taken; stores the next position as it goes.
    static int NextNetwork();

private:
    void display();
    GameObject* buttonAt(int position) const;
};

}  // namespace vantage::game
