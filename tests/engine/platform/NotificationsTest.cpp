/*
 * Tests timed notifications from the schedule's file through to the desktop. Most tests use a
 * clock they move by hand and a notifier that only records, so due times are reached without
 * waiting. Opening a second schedule on the same file shows what the first one saved. One test
 * goes through the engine's frame loop, and the last sends a message over a private D-Bus session
 * to a small server defined here.
 */
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Notifications.h"
#include "support/LoadText.h"
#include "support/TempDir.h"

namespace vantage {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

// Time in whole seconds that moves only when a test changes it. It starts below the due time of
// 2000000000 used in the file cases, so those entries still lie ahead.
struct FakeClock {
    int64_t now = 1'700'000'000;
    // The returned function reads this object at each call, so a later change to now is seen by
    // the schedule. The clock must therefore outlive the schedule.
    NotificationSchedule::Clock fn() {
        return [this] { return now; };
    }
};

TEST(NotificationsTest, TheScheduleOutlivesTheRunAndIsReplacedWhole) {
    test::TempDir dir;
    const auto file = dir.path() / NotificationSchedule::kFileName;
    FakeClock clock;
    {
        // The inner block stands for one run of the program: this schedule is gone before the file
        // is read again.
        NotificationSchedule s(file, nullptr, clock.fn());
        s.schedule(7, hours(72), "Vantage", " Come back");
        s.schedule(9, hours(144), "Vantage", " Targets wait");
    }
    NotificationSchedule again(file, nullptr, clock.fn());
    // Due times are saved as absolute seconds, not as delays: 72 hours from now is now + 259200.
    const std::vector<Notification> want{{7, clock.now + 72 * 3600, "Vantage", " Come back"},
                                         {9, clock.now + 144 * 3600, "Vantage", " Targets wait"}};
    EXPECT_EQ(again.pending(), want);
    // After a cancel and one new entry the file holds exactly one, so a save replaces the old
    // content and does not add to it.
    again.cancelAll();
    again.schedule(1, hours(72), "Vantage", " Once");
    EXPECT_EQ(NotificationSchedule(file, nullptr, clock.fn()).pending().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(NotificationsTest, DueEntriesShowWhileRunningInOrderAndOnlyOnce) {
    test::TempDir dir;
    const auto file = dir.path() / NotificationSchedule::kFileName;
    FakeClock clock;
    auto notifier = std::make_shared<RecordingNotifier>();
    NotificationSchedule s(file, notifier, clock.fn());
    // Entered out of order, so the check below shows that the order of due times counts, not the
    // order of the calls.
    s.schedule(2, seconds(20), "T", "second");
    s.schedule(1, seconds(10), "T", "first");
    s.schedule(3, hours(1), "T", "later");
    // One second short of the first due time, so nothing may show yet.
    clock.now += 9;
    s.poll();
    EXPECT_TRUE(notifier->shown.empty());
    // 39 s have now passed, so the entries due at 10 and 20 s both come up in a single poll. The
    // second poll must not repeat them, and the one due in an hour stays.
    clock.now += 30;
    s.poll();
    s.poll();
    ASSERT_EQ(notifier->shown.size(), 2u);
    EXPECT_EQ(notifier->shown[0].message, "first");
    EXPECT_EQ(notifier->shown[1].message, "second");
    // Shown ones are gone from the file too.
    EXPECT_EQ(NotificationSchedule(file, nullptr, clock.fn()).pending().size(), 1u);
}

TEST(NotificationsTest, EntriesDueWhileClosedAreDroppedUnshown) {
    test::TempDir dir;
    const auto file = dir.path() / NotificationSchedule::kFileName;
    FakeClock clock;
    // This temporary schedule saves its entry and is destroyed at the end of the statement, so no
    // schedule exists when the due time passes.
    NotificationSchedule(file, nullptr, clock.fn()).schedule(1, hours(72), "T", "m");
    clock.now += 73 * 3600;
    auto notifier = std::make_shared<RecordingNotifier>();
    NotificationSchedule s(file, notifier, clock.fn());
    s.poll();
    EXPECT_TRUE(s.pending().empty());
    EXPECT_TRUE(notifier->shown.empty());
}

TEST(NotificationsTest, BadScheduleFilesAreLoggedAndStartEmpty) {
    Log::setCapture(true);
    const std::string big(NotificationSchedule::kMaxBytes + 1, ' ');
    std::string many = R"({"notifications": [)";
    // The <= makes kMaxEntries + 1 entries, one more than allowed.
    for (size_t i = 0; i <= NotificationSchedule::kMaxEntries; ++i)
        many += std::string(i ? "," : "") +
                R"({"id": 1, "due": 2000000000, "title": "", "message": ""})";
    many += "]}";
    const std::string e = R"({"id": 1, "due": 2000000000, "title": "t", "message": "m"})";
    // 2147483648 is one above the largest signed 32-bit integer, and the long title is one byte
    // over its limit. The 5000 open brackets check that deep nesting ends in an ordinary error and
    // does not use up the stack.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"not json", "{"},
        {"a list", "[]"},
        {"no list", R"({"notifications": 3})"},
        {"entry not object", R"({"notifications": [1]})"},
        {"negative id",
         R"({"notifications": [{"id": -1, "due": 2000000000, "title": "", "message": ""}]})"},
        {"id too big",
         R"({"notifications": [{"id": 2147483648, "due": 2000000000, "title": "", "message": ""}]})"},
        {"due text",
         R"({"notifications": [{"id": 1, "due": "soon", "title": "", "message": ""}]})"},
        {"no message", R"({"notifications": [{"id": 1, "due": 2000000000, "title": ""}]})"},
        {"long title", R"({"notifications": [{"id": 1, "due": 2000000000, "title": ")" +
                           std::string(NotificationSchedule::kMaxTextBytes + 1, 'x') +
                           R"(", "message": ""}]})"},
        {"too many", many},
        {"too large", big},
        {"deep", std::string(5000, '[')},
    };
    FakeClock clock;
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto file = dir.path() / NotificationSchedule::kFileName;
        dir.write(NotificationSchedule::kFileName, c.text);
        // Throws away earlier output, so the search below finds only what this case logged.
        Log::takeCaptured();
        NotificationSchedule s(file, nullptr, clock.fn());
        EXPECT_TRUE(s.pending().empty()) << c.name;
        EXPECT_NE(Log::takeCaptured().find("schedule ignored"), std::string::npos) << c.name;
        // The next schedule writes a sound file over it.
        s.schedule(1, hours(1), "t", "m");
        EXPECT_EQ(NotificationSchedule(file, nullptr, clock.fn()).pending().size(), 1u) << c.name;
    }
    // A well-formed entry must parse, which shows that the refusals above come from the faults in
    // the texts.
    EXPECT_TRUE(NotificationSchedule::parse(R"({"notifications": [)" + e + "]}", "n").ok());

    // Not a regular file: a folder and a FIFO are refused without blocking.
    test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "folder");
    NotificationSchedule folder(dir.path() / "folder", nullptr, clock.fn());
    EXPECT_TRUE(folder.pending().empty());
    // Opening a FIFO for reading normally blocks until a writer appears. There is none here, so an
    // ordinary open would hang the test.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
    NotificationSchedule fifo(dir.path() / "fifo", nullptr, clock.fn());
    EXPECT_TRUE(fifo.pending().empty());
    Log::setCapture(false);
}

TEST(NotificationsTest, TheScheduleIsCappedAndTextsCut) {
    FakeClock clock;
    NotificationSchedule s({}, nullptr, clock.fn());
    // Asks for five entries more than the cap, each with its own id, so none of them can count as
    // a repeat of another.
    for (size_t i = 0; i < NotificationSchedule::kMaxEntries + 5; ++i)
        s.schedule(int(i), hours(1), std::string(1000, 't'), "m");
    EXPECT_EQ(s.pending().size(), NotificationSchedule::kMaxEntries);
    // The 1000-byte title must be cut to exactly the limit, so kMaxTextBytes may not exceed 1000
    // if this check is to hold.
    EXPECT_EQ(s.pending()[0].title.size(), NotificationSchedule::kMaxTextBytes);
}

TEST(NotificationsTest, TheEnginePollsItsServiceEveryFrame) {
    Engine engine;
    FakeClock clock;
    auto notifier = std::make_shared<RecordingNotifier>();
    // Makes this schedule the one that NotificationService::get() returns, so the call below
    // reaches the hand-moved clock and the recorder.
    installNotifications(engine, std::make_shared<NotificationSchedule>(std::filesystem::path(),
                                                                        notifier, clock.fn()));
    NotificationService::get().schedule(5, seconds(1), "T", "m");
    // Running a frame does not move the fake clock, so the entry is not due yet. Once 2 s are
    // added, the next frame alone must show it, with no poll() called from the test.
    engine.runFrames(1);
    EXPECT_TRUE(notifier->shown.empty());
    clock.now += 2;
    engine.runFrames(1);
    EXPECT_EQ(notifier->shown.size(), 1u);
}

// A notification server of our own on a private session bus: what the
// desktop would receive.
class FakeDesktop {
public:
    // Starts a daemon that prints its address and process id and then stays in the background. The
    // connection opened to it asks for the name to which desktop notifications are sent. Returns
    // false if the daemon, its address or the registration cannot be had, and must succeed before
    // receive() is used.
    bool start() {
        FILE* p = ::popen(
            "dbus-daemon --session --fork --print-address=1 --print-pid=1 "
            "--nopidfile 2>/dev/null",
            "r");
        if (!p) return false;
        char line[512];
        if (std::fgets(line, sizeof line, p)) address_ = line;
        if (std::fgets(line, sizeof line, p)) pid_ = std::atoi(line);
        ::pclose(p);
        // fgets keeps the newline, which would otherwise become part of the address.
        while (!address_.empty() && (address_.back() == '\n'))
            address_.pop_back();
        if (address_.empty() || pid_ <= 0) return false;
        DBusError error;
        dbus_error_init(&error);
        // A private connection is not shared with other libdbus users in this process, so the
        // notifier under test gets its own. In return it has to be closed explicitly before it is
        // released.
        conn_ = dbus_connection_open_private(address_.c_str(), &error);
        if (!conn_ || !dbus_bus_register(conn_, &error)) return false;
        dbus_bus_request_name(conn_, "org.freedesktop.Notifications", 0, &error);
        dbus_error_free(&error);
        return true;
    }
    ~FakeDesktop() {
        if (conn_) {
            dbus_connection_close(conn_);
            dbus_connection_unref(conn_);
        }
        // The daemon has detached itself from the popen() command, so pclose() did not end it and
        // it must be stopped by its process id.
        if (pid_ > 0) ::kill(pid_, SIGTERM);
    }
    // Waits up to a few seconds for one Notify call; returns summary and body.
    std::pair<std::string, std::string> receive() {
        for (int i = 0; i < 300; ++i) {
            dbus_connection_read_write(conn_, 10);
            while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
                // Other messages, such as the bus's own signal about the acquired name, are
                // released and skipped.
                if (dbus_message_is_method_call(m, "org.freedesktop.Notifications", "Notify")) {
                    DBusMessageIter it;
                    dbus_message_iter_init(m, &it);
                    // Notify begins with application name, replaced id, icon, summary and body, so
                    // the last two land in slots 3 and 4. The id is a number, and its slot stays
                    // empty.
                    std::string fields[5];
                    for (auto& f : fields) {
                        if (dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_STRING) {
                            const char* s = nullptr;
                            dbus_message_iter_get_basic(&it, &s);
                            // The text belongs to the message, so it must be copied before the
                            // message is released.
                            f = s;
                        }
                        dbus_message_iter_next(&it);
                    }
                    dbus_message_unref(m);
                    return {fields[3], fields[4]};
                }
                dbus_message_unref(m);
            }
        }
        return {};
    }
    const std::string& address() const { return address_; }

private:
    std::string address_;
    // Zero here and null below mean that nothing was started, and the destructor then leaves that
    // part alone.
    int pid_ = 0;
    DBusConnection* conn_ = nullptr;
};

TEST(NotificationsTest, TheDesktopNotifierPostsToTheSessionBus) {
    const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied at once, since changing the environment may invalidate the pointer from getenv.
    const std::string saved = old ? old : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    // No bus: nothing is sent, nothing is started.
    EXPECT_FALSE(DbusNotifier("Vantage").show({1, 0, "T", "m"}));

    if (::system("command -v dbus-daemon >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no dbus-daemon on this machine";
    FakeDesktop desktop;
    ASSERT_TRUE(desktop.start());
    setenv("DBUS_SESSION_BUS_ADDRESS", desktop.address().c_str(), 1);
    DbusNotifier notifier("Vantage");
    // Everything runs on one thread, and the server reads the call only in receive(). show()
    // therefore has to return true without waiting for the desktop's reply.
    EXPECT_TRUE(notifier.show({1, 0, "Vantage", " Targets wait \xff"}));
    const auto [summary, body] = desktop.receive();
    EXPECT_EQ(summary, "Vantage");
    // D-Bus strings must be valid UTF-8, where the byte 0xff never occurs, so it has to arrive
    // replaced by a question mark.
    EXPECT_EQ(body, " Targets wait ?");
    if (saved.empty())
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
}

}  // namespace
}  // namespace vantage
