#pragma once
#include <string>
#include <vector>

namespace vantage {

// Sharing a line of text with the world. On the desktop the text goes to the
// clipboard for the player to paste wherever they like; the caller tells the
// player so.
class ShareService {
public:
    virtual ~ShareService() = default;
    // False (logged) when the text could not be handed over.
    virtual bool share(const std::string& text) = 0;

    // The engine's service. Without one provided, a recording stand-in takes
    // its place, so callers never need to check.
    static ShareService& get();
};

// The system clipboard through SDL; needs the window's video subsystem.
class ClipboardShare final : public ShareService {
public:
    bool share(const std::string& text) override;
};

// Test double and the headless stand-in.
class RecordingShare final : public ShareService {
public:
    std::vector<std::string> shared;
    bool fail = false;
    bool share(const std::string& text) override;
};

}  // namespace vantage
