/*
 * Starts the adverts through AD_Wrapper along two paths. The consent coroutine refreshes the
 * consent information, shows the form if required, stores the result and schedules InitializeAds
 * one second later. Independently, start schedules the same call after three seconds unless
 * use_AdsFlowControl is set, whatever the coroutine is still waiting for.
 */
#include "game/ads/GDPRAndATT.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AD_Wrapper.h"

namespace vantage::game {

Ref<GDPRAndATT> GDPRAndATT::instance;

VANTAGE_REGISTER(GDPRAndATT, [](auto& t) {
    t.field("firstLoadOption", &GDPRAndATT::firstLoadOption);
    t.field("use_AdsFlowControl", &GDPRAndATT::use_AdsFlowControl);
    t.op("InitializeAds", &GDPRAndATT::InitializeAds);
})

void GDPRAndATT::awake() {
    instance = this;
}

void GDPRAndATT::onDestroy() {
    if (instance.get() == this) instance.reset();
}

void GDPRAndATT::start() {
    if (firstLoadOption == LoadOption::ATT)
        Log::error("consent: app tracking transparency does not exist on this platform");
    else
        startRoutine(ConsentRoutine());
    if (!use_AdsFlowControl) invoke(&GDPRAndATT::InitializeAds, 3);
}

Routine GDPRAndATT::ConsentRoutine() {
    // A stored 1 skips both network steps, so a player who has finished the form once goes
    // straight to ConsentProvided.
    if (Prefs::getInt(kConsentKey, 0) == 1) {
        ConsentProvided();
        co_return;
    }
    AdNetwork* network = Engine::current().services().find<AdNetwork>();
    if (!network) {
        Log::error("consent: no advert network to ask through");
        co_return;
    }
    // The network answers through shared state: it may answer after we are gone.
    answer_ = std::make_shared<Answer>();
    // The callback holds its own share of the answer and not `this`, so a late reply writes to
    // memory that still exists.
    network->requestConsentInfoUpdate([a = answer_](const std::string& e) {
        a->done = true;
        a->error = e;
    });
    co_await waitUntil([this] { return answer_->done; });
    if (!answer_->error.empty()) {
        Log::error("consent: ", answer_->error);
        co_return;
    }
    // The second step needs a new Answer: the old one already has done set, and the wait below
    // would pass before the form was finished.
    answer_ = std::make_shared<Answer>();
    network->loadAndShowConsentFormIfRequired([a = answer_](const std::string& e) {
        a->done = true;
        a->error = e;
    });
    co_await waitUntil([this] { return answer_->done; });
    if (!answer_->error.empty()) {
        Log::error("consent: ", answer_->error);
        co_return;
    }
    // Reached only when both steps ended without an error. After a failure the key stays unset, so
    // the next launch asks again.
    Prefs::setInt(kConsentKey, 1);
    ConsentProvided();
}

void GDPRAndATT::ConsentProvided() {
    consentComplete = true;
    Log::info("GDPR Consent Provided");
    invoke(&GDPRAndATT::InitializeAds, 1);
}

void GDPRAndATT::InitializeAds() {
    if (AD_Wrapper::instance) AD_Wrapper::instance->InitializeAds();
}

}  // namespace vantage::game
