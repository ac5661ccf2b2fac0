#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantage {

// Opens links in the system's browser or application store. Only http and
// https links with a host, and links of the store scheme this build names, are
// let through; anything else (file:, javascript:, intent:, a character that a
// shell or the desktop's opener could read as syntax) is logged and refused,
// whoever asked for it, a remote document included. No shell is ever involved.
class UrlOpener {
public:
    explicit UrlOpener(std::string storeScheme = buildStoreScheme());
    virtual ~UrlOpener() = default;

    // True when the link was handed to the system.
    bool open(std::string_view url);
    bool allowed(std::string_view url) const;
    const std::string& storeScheme() const { return storeScheme_; }

    // The scheme of this build's store listing ("market" unless set).
    static const char* buildStoreScheme();
    // The engine's opener. Without one provided, a recording stand-in that
    // opens nothing takes its place, so callers never need to check.
    static UrlOpener& get();

    static constexpr size_t kMaxLength = 2048;

protected:
    virtual bool launch(const std::string& url) = 0;

private:
    std::string storeScheme_;
};

// The desktop's opener, through SDL (which runs the platform's opener
// directly, not through a shell).
class SdlUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;

protected:
    bool launch(const std::string& url) override;
};

// Test double and the headless stand-in: remembers what would have opened.
class RecordingUrlOpener final : public UrlOpener {
public:
    using UrlOpener::UrlOpener;
    std::vector<std::string> opened;
    bool failLaunch = false;

protected:
    bool launch(const std::string& url) override;
};

}  // namespace vantage
