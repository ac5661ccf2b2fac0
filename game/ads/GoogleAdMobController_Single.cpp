/*
 * Passes advert requests on to the AdNetwork service and reacts to the events it sends back.
 * Initialize has to run first, since it installs the event handlers and the creatives.
 * Interstitial and rewarded adverts are shown if ready and otherwise requested for a later call,
 * and closing one requests the next. Two pieces of state link calls to events: the pending reward,
 * held from a successful show until it is earned or the video closes, and the load time that
 * decides whether an app-open advert is still fresh.
 */
#include "game/ads/GoogleAdMobController_Single.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

namespace vantage::game {

Ref<GoogleAdMobController_Single> GoogleAdMobController_Single::instance;

void HouseAdCreative::describe(FieldList<HouseAdCreative>& l) {
    l.field("title", &HouseAdCreative::title);
    l.field("line", &HouseAdCreative::line);
    l.field("top", &HouseAdCreative::top);
    l.field("bottom", &HouseAdCreative::bottom);
    l.field("motif", &HouseAdCreative::motif);
}

VANTAGE_REGISTER(GoogleAdMobController_Single,
                 [](auto& t) { t.field("Creatives", &GoogleAdMobController_Single::Creatives); })

void GoogleAdMobController_Single::awake() {
    instance = this;
    // A steady clock is not moved by changes to the device's date, so the age of an advert cannot
    // jump. Its readings mean something only as differences.
    clock = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
}

void GoogleAdMobController_Single::onDestroy() {
    if (instance.get() == this) instance.reset();
    // Replaces the handlers with empty ones, so the network stops calling into this component.
    if (AdNetwork* n = network()) n->setEvents({});
}

AdNetwork* GoogleAdMobController_Single::network() const {
    // Engine::current() is asked only while an engine exists; callers treat null as having no
    // network.
    if (!Engine::exists()) return nullptr;
    return Engine::current().services().find<AdNetwork>();
}

AdPosition GoogleAdMobController_Single::positionOf(AD_Wrapper::AdPosition position) {
    // The cast carries over the bare number, so a position added to or moved in one enum needs the
    // same change in the other.
    return AdPosition(int(position));  // the same values in the same order
}

void GoogleAdMobController_Single::Initialize(std::function<void()> onInitialized) {
    AdNetwork* n = network();
    if (!n) {
        Log::error("adverts: no advert network on this platform; adverts stay off");
        return;
    }
    // Every event comes back on the main thread, during a frame.
    const Ref<GoogleAdMobController_Single> self(this);
    // The handlers capture a Ref and test it before use, so an event that arrives after the
    // component is gone does nothing.
    AdEvents events;
    events.loaded = [self](AdFormat f) {
        if (self) self->onLoaded(f);
    };
    events.loadFailed = [self](AdFormat f, const std::string& e) {
        if (self) self->onLoadFailed(f, e);
    };
    events.showFailed = [](AdFormat f, const std::string& e) {
        Log::error(adFormatName(f), " advert failed to show: ", e);
    };
    events.closed = [self](AdFormat f) {
        if (self) self->onClosed(f);
    };
    events.rewardEarned = [self] {
        if (self) self->onRewardEarned();
    };
    // Installed before initialize, so events raised during the start-up already find their
    // handlers.
    n->setEvents(std::move(events));
    std::vector<AdCreative> creatives;
    // The motif is an editor number and is clamped to the three known values before the cast: 7
    // becomes 2 and -1 becomes 0.
    for (const HouseAdCreative& c : Creatives)
        creatives.push_back(
            {c.title, c.line, c.top, c.bottom, AdCreative::Motif(std::clamp(c.motif, 0, 2))});
    n->setCreatives(std::move(creatives));
    // onInitialized runs only if the component still exists by then. Without a network the
    // function has already returned and the callback is never called.
    n->initialize([self, done = std::move(onInitialized)] {
        if (self && done) done();
    });
}

void GoogleAdMobController_Single::RequestInterstitial() {
    if (AdNetwork* n = network()) n->load(AdFormat::Interstitial);
}

void GoogleAdMobController_Single::ShowInterstitialAd() {
    AdNetwork* n = network();
    if (n && n->ready(AdFormat::Interstitial)) {
        n->show(AdFormat::Interstitial);
        return;
    }
    Log::info("Interstitial ad is not ready yet.");
    RequestInterstitial();
}

void GoogleAdMobController_Single::RequestRewardedAd() {
    if (AdNetwork* n = network()) n->load(AdFormat::Rewarded);
}

void GoogleAdMobController_Single::ShowRewardedAd(std::function<void()> onReward) {
    AdNetwork* n = network();
    // The reward is stored only if show reports success. Otherwise this onReward is dropped and a
    // new video requested, so the caller has to ask again.
    if (n && n->ready(AdFormat::Rewarded) && n->show(AdFormat::Rewarded)) {
        pendingReward_ = std::move(onReward);
        return;
    }
    Log::info("Rewarded ad is not ready yet.");
    RequestRewardedAd();
}

void GoogleAdMobController_Single::RequestAppOpenAd() {
    if (AdNetwork* n = network()) n->load(AdFormat::AppOpen);
}

// Needs a ready advert, a known load time (-1 means none) and an age strictly below the limit.
// Loaded at clock 1000, an advert is available until just before 15400, which is 1000 plus 4 *
// 3600.
bool GoogleAdMobController_Single::appOpenAvailable() const {
    const AdNetwork* n = network();
    return n && n->ready(AdFormat::AppOpen) && appOpenLoadedAt_ >= 0 &&
           clock() - appOpenLoadedAt_ < kAppOpenFreshSeconds;
}

// Three outcomes: a fresh advert is shown, a stale one is dropped and requested again, and a
// missing one is requested. In the last two nothing is shown by this call.
void GoogleAdMobController_Single::ShowAppOpenAd() {
    AdNetwork* n = network();
    if (!n) return;
    if (appOpenAvailable()) {
        n->show(AdFormat::AppOpen);
        return;
    }
    if (n->ready(AdFormat::AppOpen)) {
        // Stale: the network may no longer honour it. Drop it and ask again.
        Log::info("app-open advert older than 4 hours; loading a fresh one");
        n->hide(AdFormat::AppOpen);
        appOpenLoadedAt_ = -1;
    }
    RequestAppOpenAd();
}

void GoogleAdMobController_Single::RequestAndShowBanner(AD_Wrapper::AdPosition position,
                                                        AD_Wrapper::AdSize size) {
    (void)size;  // our banners come in the standard size
    if (AdNetwork* n = network()) n->showAt(AdFormat::Banner, positionOf(position));
}

void GoogleAdMobController_Single::RequestAndShowMREC(AD_Wrapper::AdPosition position) {
    if (AdNetwork* n = network()) n->showAt(AdFormat::MediumRectangle, positionOf(position));
}

void GoogleAdMobController_Single::HideMREC() {
    if (AdNetwork* n = network()) n->hide(AdFormat::MediumRectangle);
}

void GoogleAdMobController_Single::onLoaded(AdFormat format) {
    Log::info(adFormatName(format), " advert loaded");
    if (format == AdFormat::AppOpen) {
        // Stamped before the callback runs, so a callback that shows the advert at once finds it
        // available.
        appOpenLoadedAt_ = clock();
        if (onAppOpenRequestDone) onAppOpenRequestDone();
    }
}

void GoogleAdMobController_Single::onLoadFailed(AdFormat format, const std::string& error) {
    Log::error(adFormatName(format), " advert failed to load: ", error);
    // A failure also counts as an answer, so whoever waits on the callback is not left hanging. It
    // carries no result; appOpenAvailable() tells whether there is an advert.
    if (format == AdFormat::AppOpen && onAppOpenRequestDone) onAppOpenRequestDone();
}

void GoogleAdMobController_Single::onRewardEarned() {
    // At most once per video, however often the network reports it.
    auto reward = std::move(pendingReward_);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly. Doing so
    // before the call lets the reward itself start another video without its new pending reward
    // being wiped.
    pendingReward_ = nullptr;
    if (reward) reward();
}

// Relies on rewardEarned arriving before closed for the same video, because closing discards the
// pending reward.
void GoogleAdMobController_Single::onClosed(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            RequestInterstitial();
            break;
        case AdFormat::Rewarded:
            pendingReward_ = nullptr;  // closed before its end: nothing is owed
            RequestRewardedAd();
            break;
        case AdFormat::AppOpen:
            // The advert is used up, so its load time is void until the next load. Unlike the
            // other two formats, no reload is requested here; the bottom banner is shown instead.
            appOpenLoadedAt_ = -1;
            if (AD_Wrapper::instance)
                AD_Wrapper::instance->ShowBanner(AD_Wrapper::AdPosition::Bottom,
                                                 AD_Wrapper::AdSize::Banner);
            break;
        default:
            break;
    }
}

}  // namespace vantage::game
