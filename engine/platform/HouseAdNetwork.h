#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdNetwork.h"

namespace vantage {

class GameObject;
class Image;
class Text;
struct Picture;

// Our own advert network: it contacts nobody and draws its adverts as an
// interface overlay above every canvas of the game (object "HouseAds", kept
// across scenes). Loads answer after the script's load time, filled or not;
// a rewarded video counts down and pays only at its end; the consent form is
// a dialog of its own. All timing is real time, so a paused game still sees
// its adverts through.
class HouseAdNetwork : public AdNetwork {
public:
    static constexpr const char* kRootName = "HouseAds";
    static constexpr int kSortingOrder = 1000;

    explicit HouseAdNetwork(Engine& engine, AdNetworkScript script = {});
    ~HouseAdNetwork() override;

    void initialize(std::function<void()> done) override;
    bool initialized() const override { return initialized_; }
    void setEvents(AdEvents events) override { events_ = std::move(events); }
    void setCreatives(std::vector<AdCreative> creatives) override;

    void load(AdFormat format) override;
    bool ready(AdFormat format) const override;
    bool show(AdFormat format) override;
    void showAt(AdFormat format, AdPosition position) override;
    void hide(AdFormat format) override;
    bool showing(AdFormat format) const override;

    void requestConsentInfoUpdate(Done done) override;
    void loadAndShowConsentFormIfRequired(Done done) override;

    AdNetworkScript& script() { return script_; }
    // What the player can do, for tests and for code that drives the overlay.
    // Closes the full-screen advert on screen (its close or skip button).
    void closeFullScreen();
    bool closeButtonShown() const;
    bool consentFormShowing() const { return consentForm_.valid(); }
    void answerConsent(bool accept);
    // Real seconds left of the video on screen; 0 when none plays.
    float videoSecondsLeft() const;
    // The advert on screen of a format, or absent.
    GameObject* overlay(AdFormat format) const;
    int shownCount(AdFormat format) const { return shown_[size_t(format)]; }
    // The player agreed to personalised adverts in this run's form.
    bool personalised() const { return personalised_; }

    // The picture of a creative (width x height, RGBA), as the adverts show it.
    static std::shared_ptr<Picture> paint(const AdCreative& creative, int width, int height,
                                          uint32_t seed);

private:
    struct Slot {
        enum class State { Idle, Loading, Loaded } state = State::Idle;
        double due = 0;  // when a load answers
        AdPosition position = AdPosition::Bottom;
        Ref<GameObject> view;
    };
    struct FullScreen {
        AdFormat format = AdFormat::Interstitial;
        double openedAt = 0;
        bool rewarded = false;  // the video reached its end
        Ref<GameObject> view;
        Ref<GameObject> closeButton;
        Ref<Text> countdown;
        Ref<Image> progress;
        bool valid() const { return bool(view); }
    };
    struct Later {
        double due;
        std::function<void()> fn;
    };

    void step();
    void runDue();
    void refresh();
    GameObject* root();
    const AdCreative& nextCreative();
    std::shared_ptr<Picture> pictureOf(size_t creative);
    void answerLoad(AdFormat format);
    void openFullScreen(AdFormat format);
    void closeFullScreen(bool byPlayer);
    void placeSmall(AdFormat format);
    void pauseGame(bool paused);
    void after(double seconds, std::function<void()> fn);
    double now() const { return clock_; }

    Engine& engine_;
    Engine::HookId hook_ = 0;
    AdNetworkScript script_;
    AdEvents events_;
    double clock_ = 0;
    bool initialized_ = false;
    bool consentObtained_ = false;
    bool personalised_ = false;
    std::array<Slot, kAdFormatCount> slots_;
    std::array<int, kAdFormatCount> shown_{};
    FullScreen full_;
    struct Consent {
        Ref<GameObject> view;
        Done done;
        bool valid() const { return bool(view); }
    } consentForm_;
    std::vector<Later> later_;
    std::vector<AdCreative> creatives_;
    std::vector<std::shared_ptr<Picture>> pictures_;
    size_t nextCreative_ = 0;
    Ref<GameObject> root_;
    float savedTimeScale_ = 1;
    bool paused_ = false;
    bool previewing_ = false;
};

}  // namespace vantage
