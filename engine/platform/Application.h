#pragma once
#include <string>

namespace vantage {

// Application-level facts and requests: identity, quit, screen.
class Application {
public:
    static const std::string& packageId();
    static const std::string& displayName();
    static void setIdentity(std::string packageId, std::string displayName);

    // The loop ends after the current frame.
    static void quit();
    static bool quitRequested();
    static void resetQuit();

    static bool headless();
    static void setHeadless(bool headless);

    // Requests the platform layer carries out when it has a window.
    static void setKeepScreenOn(bool on);
    static bool keepScreenOn();
    static void setFullScreen(bool on);
    static bool fullScreen();
};

}  // namespace vantage
