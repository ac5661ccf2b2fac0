#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantage::app {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::string scene;         // --scene NAME
    int level = 0;             // --level N (1..15), 0 = not given
    std::optional<int> rifle;  // --rifle K
    int frames = -1;           // --frames N; -1: no cap
    uint64_t seed = 0;         // --seed S
    bool seedGiven = false;
    std::string dataDir;       // --data-dir DIR
    std::string configUrl;     // --config-url URL
    std::string locationUrl;   // --location-url URL
    std::string switchesUrl;   // --switches-url URL
    std::string inputFile;     // --input FILE
    std::string ads;           // --ads SPEC: how the house advert network behaves
    std::string replayFile;    // --replay FILE
    bool replayToEnd = false;  // the replay ends where its attempt ended (as headless does)
    std::string screenshot;    // --screenshot FILE
    std::string popup;         // --popup NAME: opens that pop-up once the scene is up
    std::string report;        // --report json
    bool fullscreen = false;   // --fullscreen
    bool gles = false;         // --gles: OpenGL ES 3.0 context
    int width = 1280;          // --window WxH
    int height = 720;
    bool verbose = false;  // --verbose
    bool help = false;
};

struct ParseResult {
    AppOptions options;
    std::string error;  // empty when the command line was understood
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace vantage::app
