#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace vantage {

enum class AdFormat { Interstitial, Rewarded, Banner, MediumRectangle, AppOpen };
inline constexpr int kAdFormatCount = 5;
const char* adFormatName(AdFormat format);

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// What one advert shows. The game fills these with its own missions and
// rifles; the network paints the picture from the colours and the motif.
struct AdCreative {
    enum class Motif { Skyline, Rifle, Target };
    std::string title;
    std::string line;
    Color top{0.95f, 0.55f, 0.2f, 1};
    Color bottom{0.2f, 0.12f, 0.25f, 1};
    Motif motif = Motif::Skyline;
};

// Events of the network, always delivered on the main thread during a frame.
struct AdEvents {
    std::function<void(AdFormat)> loaded;
    std::function<void(AdFormat, const std::string& error)> loadFailed;
    std::function<void(AdFormat)> opened;
    std::function<void(AdFormat, const std::string& error)> showFailed;
    std::function<void(AdFormat)> closed;
    // A rewarded video played to its end; at most once per video.
    std::function<void()> rewardEarned;
};

// An advert network: the one thing the game's advert controller talks to.
// Full-screen formats (interstitial, rewarded, app-open) are loaded first and
// then shown; banners and medium rectangles are requested and shown in one go.
class AdNetwork {
public:
    using Done = std::function<void(const std::string& error)>;  // empty error: success

    virtual ~AdNetwork() = default;

    virtual void initialize(std::function<void()> done) = 0;
    virtual bool initialized() const = 0;
    virtual void setEvents(AdEvents events) = 0;
    virtual void setCreatives(std::vector<AdCreative> creatives) = 0;

    // Interstitial, rewarded, app-open: a request answers later with loaded
    // or loadFailed. A request while one is loading or loaded does nothing.
    virtual void load(AdFormat format) = 0;
    virtual bool ready(AdFormat format) const = 0;
    // Shows a loaded full-screen advert; false (and showFailed) when none is.
    virtual bool show(AdFormat format) = 0;
    // Banner and medium rectangle: request and show at a position.
    virtual void showAt(AdFormat format, AdPosition position) = 0;
    virtual void hide(AdFormat format) = 0;
    virtual bool showing(AdFormat format) const = 0;

    // Consent: refresh what the player has agreed to, then show the form when
    // the answer is still needed. Both finish with an error text or "".
    virtual void requestConsentInfoUpdate(Done done) = 0;
    virtual void loadAndShowConsentFormIfRequired(Done done) = 0;
};

// How our house network behaves; tests and the --ads option script it.
struct AdNetworkScript {
    std::array<float, kAdFormatCount> loadSeconds{0.5f, 0.8f, 0.3f, 0.3f, 0.5f};  // real seconds
    std::array<bool, kAdFormatCount> fill{true, true, true, true, true};
    float closeButtonAfter = 3;  // interstitial and app-open: the close button waits this long
    float videoSeconds = 6;      // a rewarded video's length
    int rewardReports = 1;       // how often a finished video is reported (some networks: twice)
    // Play-testing: full-screen adverts close themselves this many real
    // seconds after they open (before a video's end closes it early); < 0: never.
    float autoCloseAfter = -1;
    float consentSeconds = 0.2f;  // the consent information update
    bool consentError = false;    // the update fails
    bool consentRequired = true;  // the form is needed until answered
    // Full-screen adverts stop the game's clock and sound while they show, as
    // a phone pauses the game under an advert's own screen.
    bool pauseGame = true;
    bool offline = false;  // the device reports no network (the app's reachability)
    // Play-testing: one full-screen advert of this format (an AdFormat value)
    // opens once the network has started (4 s at the latest), over whatever
    // scene runs; -1: none.
    int preview = -1;

    // "load=1.5,fill=0,close=2,nofill=rewarded,consent=error"; false with
    // `error` set for anything else.
    static bool parse(const std::string& setting, AdNetworkScript& out, std::string& error);
};

}  // namespace vantage
