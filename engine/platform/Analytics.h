#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vantage {

// Analytics events, kept on the device: one JSON object a line,
// {"event": name, "time": seconds since 1970}, in the data folder's
// events.jsonl. Nothing is sent anywhere.
class Analytics {
public:
    // `file` empty: the events stay in memory (no usable data folder, tests).
    explicit Analytics(std::filesystem::path file = {});

    void initialize();
    bool initialized() const { return initialized_; }
    // Appends one line; false (with a log line) when the file cannot be written.
    bool logEvent(const std::string& name);
    // Every event logged in this run, in order.
    const std::vector<std::string>& events() const { return events_; }
    const std::filesystem::path& file() const { return file_; }

    static constexpr const char* kFileName = "events.jsonl";
    // A log past this size takes no more lines.
    static constexpr long kMaxBytes = 16L * 1024 * 1024;

private:
    std::filesystem::path file_;
    bool initialized_ = false;
    std::vector<std::string> events_;
};

}  // namespace vantage
