#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Registry.h"
#include "engine/core/Routine.h"

namespace vantage::game {

// Decides when adverts start: after the player has answered the consent form
// (asked once, remembered as "GDPRConsent"), and in any case a few seconds
// after boot unless the flow control holds them back.
class GDPRAndATT : public Component {
    VANTAGE_COMPONENT(GDPRAndATT)
public:
    enum class LoadOption { GDPR = 0, ATT = 1 };

    static Ref<GDPRAndATT> instance;

    LoadOption firstLoadOption = LoadOption::GDPR;
    bool use_AdsFlowControl = false;
    bool consentComplete = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void InitializeAds();

    static constexpr const char* kConsentKey = "GDPRConsent";

private:
    struct Answer {
        bool done = false;
        std::string error;
    };
    Routine ConsentRoutine();
    void ConsentProvided();

    std::shared_ptr<Answer> answer_;
};

}  // namespace vantage::game

VANTAGE_ENUM_NAMES(vantage::game::GDPRAndATT::LoadOption, "GDPR", "ATT")
