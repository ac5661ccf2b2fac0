/*
 * Parses the command line, then hands the options to the headless or the windowed run, whose
 * return value becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Session.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    using namespace vantage::app;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "vantage: %s\n\n%s", parsed.error.c_str(), usageText().c_str());
        return 64;
    }
    // Parse errors are handled first, so a bad command line exits with 64 even when it also asks
    // for help.
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    vantage::Log::setStderrVerbose(parsed.options.verbose);
    installStopHandlers();
    return parsed.options.headless ? runHeadless(parsed.options) : runWindowed(parsed.options);
}
