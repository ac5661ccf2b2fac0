#include <cstdio>

#include "app/Session.h"

namespace vantage::app {

int runWindowed(const AppOptions& options) {
    (void)options;
    std::fprintf(stderr,
                 "vantage: this build has no window yet; run it headless:\n"
                 "  vantage --headless --frames 600\n");
    return 2;
}

}  // namespace vantage::app
