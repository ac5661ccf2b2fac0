/*
 * Turns the argument list into one ParseResult and supplies the help text. parseCommandLine walks
 * the list once from left to right, filling an AppOptions, and stops at the first argument it
 * cannot accept, leaving a message in the error field. Checks on how options combine wait until
 * the walk is over, so the order of the options does not matter to them. Text values are kept as
 * given, while numbers go through parseNumber.
 */
#include <charconv>
#include <sstream>

#include "app/AppOptions.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/HttpClient.h"

namespace vantage::app {
namespace {

// Succeeds only when the whole text is one number that fits T. std::from_chars skips no spaces and
// takes no plus sign, and a minus sign only for signed types, so "-1" fails for the unsigned seed.
template <typename T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The pointer test refuses trailing characters: for "12x" the conversion itself succeeds with
    // 12, but ptr stops at the x. By then out already holds 12, so a caller must not use it after
    // a false return.
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The text repeats limits and defaults that are held elsewhere, such as the level range 1-15 and
// the window size 1280x720, so a change to the parser or to AppOptions has to be made here as
// well.
std::string usageText() {
    return "Vantage: a sniper game.\n"
           "\n"
           "usage: vantage [options]\n"
           "  --headless            run without a window; a --level run ends with the\n"
           "                        level (its complete or fail panel), a run from the boot\n"
           "                        screen once the menu is open (and a --input timeline\n"
           "                        has played), a --scene run when stopped\n"
           "  --scene NAME          start in this scene (default: Boot)\n"
           "  --level N             start level N (1-15) straight away\n"
           "  --rifle K             with --level: use rifle K\n"
           "  --frames N            stop any run after N frames (headless frames are a\n"
           "                        fixed 1/60 s)\n"
           "  --seed S              seed of the random generator\n"
           "  --data-dir DIR        where preferences and logs live\n"
           "                        (default $XDG_DATA_HOME/vantage or ~/.local/share/vantage)\n"
           "  --config-url URL      base address of the remote configuration document\n"
           "  --location-url URL    location service asked before the document\n"
           "  --switches-url URL    address of the remote advert switches\n"
           "                        (each also from VANTAGE_CONFIG_URL, VANTAGE_LOCATION_URL,\n"
           "                        VANTAGE_SWITCHES_URL or remote.json in the data folder;\n"
           "                        with none set the game makes no network request at all)\n"
           "  --input FILE          replay a scripted input timeline (JSON)\n"
           "  --ads SPEC            play-test the house adverts, e.g. load=2,fill=0,close=3:\n"
           "                        load=S seconds to load, fill=0|1, nofill=FORMAT\n"
           "                        (interstitial, rewarded, banner, medium-rectangle,\n"
           "                        app-open), close=S closes full-screen adverts after S s\n"
           "                        (before a video ends: no reward), video=S video length,\n"
           "                        consent=error|done, offline (no network reachable),\n"
           "                        preview=interstitial|rewarded|app-open (one opens once\n"
           "                        adverts start, 4 s at most, over any scene).\n"
           "                        The adverts are the game's own; nothing is contacted.\n"
           "  --replay FILE         play back a recorded attempt (the data folder's\n"
           "                        replays/ keeps the last 20); nothing it does is saved\n"
           "  --screenshot FILE     write a PNG of the last frame (--frames 1 or more)\n"
           "  --popup NAME          open that pop-up of the scene once it is up, e.g.\n"
           "                        GiftBoxPopUp, DailyGiftPage, WatchToUnlockPopUp\n"
           "  --report json         print one JSON line describing the run on exit\n"
           "  --fullscreen          start in full screen\n"
           "  --window WxH          window size (default 1280x720)\n"
           "  --gles                draw on an OpenGL ES 3.0 context (also VANTAGE_GLES=1)\n"
           "  --verbose             show every log line on stderr, not only errors\n"
           "                        (all of them go to vantage.log in the data folder)\n"
           "  --help                show this text\n"
           "\n"
           "SIGINT or SIGTERM ends any run cleanly: the report is printed, the\n"
           "preferences are closed and the exit status is 0.\n";
}

// An option given twice keeps its last value. On failure the options read so far come back too, so
// a caller has to look at error before using them.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    AppOptions& o = result.options;
    // Returns a copy of result with the message set, which lets each check fail in a single return
    // statement.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // again as an option. The argument is taken as it stands, even with leading dashes:
        // "--rifle -1" gets as far as the range check. False means the list has ended.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the list still yields an
            // error along with the help flag.
            o.help = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--scene") {
            if (!value(o.scene) || o.scene.empty()) return fail("--scene needs a scene name");
        } else if (a == "--level") {
            // Zero is refused here, which lets the checks after the loop read level 0 as "not
            // given".
            if (!value(v) || !parseNumber(v, o.level) || o.level < 1 || o.level > 15)
                return fail("--level needs a level number from 1 to 15");
        } else if (a == "--rifle") {
            int k = 0;
            if (!value(v) || !parseNumber(v, k) || k < 0)
                return fail("--rifle needs a rifle index (0 or more)");
            // Index 0 is a valid rifle, so the field is an optional and not a number with a
            // special value.
            o.rifle = k;
        } else if (a == "--frames") {
            // A typed -1 is refused; "no cap" is had only by leaving the option out.
            if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0)
                return fail("--frames needs a frame count (0 or more)");
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number");
            // Seed 0 can be asked for, so the value alone cannot tell whether the option was
            // given.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--config-url" || a == "--location-url" || a == "--switches-url") {
            // Binds to the field that belongs to the option, so the three addresses share one
            // check and one message.
            std::string& url = a == "--config-url"     ? o.configUrl
                               : a == "--location-url" ? o.locationUrl
                                                       : o.switchesUrl;
            if (!value(url) || !HttpClient::validUrl(url))
                return fail(a + " needs an http or https address");
        } else if (a == "--ads") {
            AdNetworkScript script;
            std::string problem;
            if (!value(o.ads) || o.ads.empty()) return fail("--ads needs a setting, e.g. fill=0");
            // Parsed only to report a bad setting at once: the resulting script is dropped and the
            // text itself stays in o.ads.
            if (!AdNetworkScript::parse(o.ads, script, problem)) return fail(problem);
        } else if (a == "--input") {
            if (!value(o.inputFile) || o.inputFile.empty()) return fail("--input needs a file");
        } else if (a == "--popup") {
            // Letters, digits and underscores only: "Gift-Box" is refused because of its dash.
            if (!value(o.popup) || o.popup.empty() ||
                o.popup.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_") != std::string::npos)
                return fail("--popup needs the name of a pop-up, such as GiftBoxPopUp");
        } else if (a == "--replay") {
            if (!value(o.replayFile) || o.replayFile.empty()) return fail("--replay needs a file");
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return fail("--screenshot needs a file");
        } else if (a == "--report") {
            if (!value(o.report) || o.report != "json") return fail("--report takes 'json'");
        } else if (a == "--window") {
            // A missing value and a value without an x both end as npos, so one test covers them.
            // For "1280x720" x is 4, which gives "1280" and "720".
            const size_t x = value(v) ? v.find('x') : std::string::npos;
            // The order matters: the npos test must come before substr, and both numbers must be
            // read before their ranges are checked. "1280x720x2" fails because "720x2" is not
            // wholly a number.
            if (x == std::string::npos || !parseNumber(v.substr(0, x), o.width) ||
                !parseNumber(v.substr(x + 1), o.height) || o.width < 160 || o.height < 120 ||
                o.width > 16384 || o.height > 16384)
                return fail("--window needs a size like 1280x720");
        } else {
            return fail("unknown option '" + a + "'");
        }
    }
    // From here on the checks compare options with each other, which is possible only once the
    // whole list has been read.
    if (o.rifle && o.level == 0) return fail("--rifle needs --level");
    if (!o.scene.empty() && o.level != 0) return fail("--scene and --level cannot be combined");
    if (!o.screenshot.empty() && o.headless) return fail("--screenshot needs the window build");
    // Only an explicit 0 is refused; the default of -1, no cap, passes.
    if (!o.screenshot.empty() && o.frames == 0)
        return fail("--screenshot needs a frame to show (--frames 1 or more)");
    // A rifle needs no test of its own: without a level it was refused above, and with one the
    // level test catches it.
    if (!o.replayFile.empty() &&
        (o.level != 0 || !o.scene.empty() || !o.inputFile.empty() || o.seedGiven))
        return fail(
            "--replay brings its own level, rifle, seed and input; it takes none of "
            "--level, --scene, --input or --seed");
    if (o.gles && o.headless) return fail("--gles needs the window build");
    return result;
}

}  // namespace vantage::app
