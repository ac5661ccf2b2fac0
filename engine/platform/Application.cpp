/*
 * Keeps process-wide settings in one object behind static accessors; the setters only record a
 * value, which other code has to read and act on.
 */
#include "engine/platform/Application.h"

namespace vantage {
namespace {
struct State {
    std::string packageId = VANTAGE_PACKAGE_ID;  // a build setting
    std::string displayName = "Vantage";
    bool quit = false;
    bool headless = true;
    bool keepScreenOn = true;
    bool fullScreen = false;
};
// Built on the first call, so it is ready even for code that runs during static initialisation.
// Access takes no lock.
State& state() {
    static State s;
    return s;
}
}  // namespace

const std::string& Application::packageId() {
    return state().packageId;
}
const std::string& Application::displayName() {
    return state().displayName;
}
// References handed out earlier by packageId or displayName see the new text, since the strings
// are assigned in place.
void Application::setIdentity(std::string packageId, std::string displayName) {
    state().packageId = std::move(packageId);
    state().displayName = std::move(displayName);
}
void Application::quit() {
    state().quit = true;
}
bool Application::quitRequested() {
    return state().quit;
}
void Application::resetQuit() {
    state().quit = false;
}
bool Application::headless() {
    return state().headless;
}
void Application::setHeadless(bool headless) {
    state().headless = headless;
}
void Application::setKeepScreenOn(bool on) {
    state().keepScreenOn = on;
}
bool Application::keepScreenOn() {
    return state().keepScreenOn;
}
void Application::setFullScreen(bool on) {
    state().fullScreen = on;
}
bool Application::fullScreen() {
    return state().fullScreen;
}

}  // namespace vantage
