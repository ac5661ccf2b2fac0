#pragma once
// Two-level diagnostic log (ordinary and error) with one global switch.
#include <sstream>
#include <string>
#include <string_view>

namespace vantage {

class Log {
public:
    enum class Level { Info, Error };

    template <typename... Args>
    static void info(const Args&... args) {
        if (enabled()) write(Level::Info, concat(args...));
    }
    template <typename... Args>
    static void error(const Args&... args) {
        if (enabled()) write(Level::Error, concat(args...));
    }

    static void setEnabled(bool on);
    static bool enabled();
    static void setStderr(bool on);
    // Whether ordinary lines reach stderr too (errors always do); the log
    // file gets every line either way.
    static void setStderrVerbose(bool on);
    // Also append lines to this file; empty closes the file sink.
    static bool openFile(const std::string& path);
    static void closeFile();
    // Lines written since the last call; tests read what was logged.
    static void setCapture(bool on);
    static std::string takeCaptured();

    static void write(Level level, std::string_view line);

private:
    template <typename... Args>
    static std::string concat(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        return out.str();
    }
};

}  // namespace vantage
