#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LoadError.h"

namespace vantage {

class Engine;

// One local notification: shown once, when its moment (seconds of universal
// time since 1970) has come.
struct Notification {
    int id = 0;
    int64_t due = 0;
    std::string title;
    std::string message;
    bool operator==(const Notification&) const = default;
};

// What puts a due notification in front of the player.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual bool show(const Notification& notification) = 0;
};

// The freedesktop notification service on the session bus. Without a session
// bus (no DBUS_SESSION_BUS_ADDRESS) nothing is shown and that is logged; no
// bus is ever started for it.
class DbusNotifier final : public DesktopNotifier {
public:
    explicit DbusNotifier(std::string appName);
    ~DbusNotifier() override;
    bool show(const Notification& notification) override;

private:
    std::string appName_;
    void* connection_ = nullptr;
    bool triedConnect_ = false;
};

// Test double of the notifier.
class RecordingNotifier final : public DesktopNotifier {
public:
    std::vector<Notification> shown;
    bool show(const Notification& notification) override {
        shown.push_back(notification);
        return true;
    }
};

// Local notifications: cancel all, schedule one with a delay.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    virtual void cancelAll() = 0;
    virtual void schedule(int id, std::chrono::seconds delay, std::string title,
                          std::string message) = 0;
    virtual std::vector<Notification> pending() const = 0;
    // Shows what has fallen due; called once per frame.
    virtual void poll() {}

    // The engine's service. Without one provided, a memory stand-in takes its
    // place, so callers never need to check.
    static NotificationService& get();
};

// The real service: the schedule is kept in a file of the data folder (an
// empty path keeps it in memory), so it outlives the run. While the game runs,
// each entry that falls due is shown through the notifier and dropped. Entries
// that fell due while the game was not running are dropped when the file is
// read: the player is back already.
class NotificationSchedule final : public NotificationService {
public:
    using Clock = std::function<int64_t()>;  // seconds of universal time
    static int64_t systemSeconds();

    NotificationSchedule(std::filesystem::path file, std::shared_ptr<DesktopNotifier> notifier,
                         Clock clock = systemSeconds);

    void cancelAll() override;
    void schedule(int id, std::chrono::seconds delay, std::string title,
                  std::string message) override;
    std::vector<Notification> pending() const override { return entries_; }
    void poll() override;

    // The file's text: {"notifications": [{"id", "due", "title", "message"}]}.
    static LoadResult<std::vector<Notification>> parse(std::string_view text,
                                                       const std::string& file);
    static std::string serialise(const std::vector<Notification>& entries);

    static constexpr size_t kMaxBytes = 64 * 1024;
    static constexpr size_t kMaxEntries = 64;
    static constexpr size_t kMaxTextBytes = 512;
    static constexpr const char* kFileName = "notifications.json";

private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::shared_ptr<DesktopNotifier> notifier_;
    Clock clock_;
    std::vector<Notification> entries_;
};

// Test double and stand-in: the schedule in memory, every call recorded in order.
class RecordingNotifications final : public NotificationService {
public:
    std::vector<std::string> calls;  // "cancelAll", "schedule <id> <seconds>"
    std::vector<Notification> entries;
    void cancelAll() override;
    void schedule(int id, std::chrono::seconds delay, std::string title,
                  std::string message) override;
    std::vector<Notification> pending() const override { return entries; }
};

// Puts `service` into the engine's services and polls it every frame.
void installNotifications(Engine& engine, std::shared_ptr<NotificationService> service);

}  // namespace vantage
