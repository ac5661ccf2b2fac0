#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace vantage::test {

struct CommandRun {
    int status = -1;  // exit status, -1 when it did not exit normally
    std::string out;
};

// Runs a shell command and collects its standard output.
inline CommandRun runCommand(const std::string& command) {
    CommandRun run;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return run;
    std::array<char, 4096> buf{};
    while (size_t n = std::fread(buf.data(), 1, buf.size(), p))
        run.out.append(buf.data(), n);
    const int raw = pclose(p);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Runs the game binary; its error stream joins the output or is dropped.
inline CommandRun runGame(const std::string& args, bool withErrors = true,
                          const std::string& envPrefix = "") {
    return runCommand(envPrefix + VANTAGE_BINARY + " " + args +
                      (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// The game's report: the last line of the output that is a JSON object.
inline nlohmann::json lastJsonLine(const std::string& out) {
    std::istringstream lines(out);
    nlohmann::json report;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{')
            report = nlohmann::json::parse(line, nullptr, false);
    return report;
}

// The report without the machine's own figures (start time, memory, frame
// times), which differ from run to run and between window and headless runs.
inline nlohmann::json withoutMachineFigures(nlohmann::json report) {
    if (!report.is_object()) return report;
    for (const char* key :
         {"first_frame_ms", "peak_rss_mb", "driver_lib_rss_mb", "own_peak_rss_mb", "frame_ms",
          "frame_cpu_ms", "render_cpu_ms", "triangles", "screens_shaded"})
        report.erase(key);
    return report;
}

}  // namespace vantage::test
