/*
 * Keeps delayed notifications and shows each one when its time comes. schedule() turns a delay
 * into an absolute second on the clock and saves the list; poll(), hooked into the Input phase,
 * takes out what is due, saves again and passes it to the notifier, which sends a D-Bus message.
 * The list in memory is the one worked from: the file is read only on construction and is
 * rewritten whole by save(). With no service provided, get() supplies one that only records calls.
 */
#include "engine/platform/Notifications.h"

#include <dbus/dbus.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace vantage {
namespace {

// D-Bus aborts the process on a string that is not UTF-8; such game text
// goes out with its non-ASCII bytes as '?' instead.
std::string validUtf8(std::string text) {
    if (dbus_validate_utf8(text.c_str(), nullptr)) return text;
    for (char& c : text)
        if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return text;
}

// Holds a text to the limit that parse() enforces, since one over-long text there refuses the
// whole file. The limit counts bytes, not characters.
std::string cut(std::string text) {
    if (text.size() > NotificationSchedule::kMaxTextBytes)
        text.resize(NotificationSchedule::kMaxTextBytes);
    return text;
}

}  // namespace

// ---- D-Bus notifier

DbusNotifier::DbusNotifier(std::string appName) : appName_(validUtf8(appName)) {}

// A private connection has to be closed by its owner before the last reference goes.
DbusNotifier::~DbusNotifier() {
    if (auto* c = static_cast<DBusConnection*>(connection_)) {
        dbus_connection_close(c);
        dbus_connection_unref(c);
    }
}

// Connects on the first call and only then: after a failure, later calls log the text and return
// false. True means the message was sent, not that the desktop displayed it.
bool DbusNotifier::show(const Notification& notification) {
    if (!triedConnect_) {
        triedConnect_ = true;
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (!address || !*address) {
            Log::info("notifications: no session bus, so nothing reaches the desktop");
        } else {
            DBusError error;
            dbus_error_init(&error);
            // A private connection is shared with no other user of libdbus in the process, so this
            // object may close it. It must register with the bus before it can send ordinary
            // messages.
            DBusConnection* c = dbus_connection_open_private(address, &error);
            if (c && !dbus_bus_register(c, &error)) {
                dbus_connection_close(c);
                dbus_connection_unref(c);
                c = nullptr;
            }
            // Logged before dbus_error_free, which releases the message text.
            if (!c) Log::error("notifications: cannot reach the session bus: ", error.message);
            dbus_error_free(&error);
            // With this setting on, libdbus may end the whole process when the bus goes away.
            if (c) dbus_connection_set_exit_on_disconnect(c, false);
            connection_ = c;
        }
    }
    auto* c = static_cast<DBusConnection*>(connection_);
    if (!c) {
        Log::info("notification due: ", notification.title, ":", notification.message);
        return false;
    }
    DBusMessage* m = dbus_message_new_method_call("org.freedesktop.Notifications",
                                                  "/org/freedesktop/Notifications",
                                                  "org.freedesktop.Notifications", "Notify");
    if (!m) return false;
    const std::string title = validUtf8(notification.title);
    const std::string body = validUtf8(notification.message);
    const char* app = appName_.c_str();
    const char* icon = "";
    const char* summary = title.c_str();
    const char* text = body.c_str();
    // Zero asks for a new notification instead of replacing one on screen; the timeout of -1
    // leaves the duration to the desktop.
    const dbus_uint32_t replaces = 0;
    const dbus_int32_t timeout = -1;
    DBusMessageIter args, array;
    dbus_message_iter_init_append(m, &args);
    // The order of the appends forms the call's signature, susssasa{sv}i, so none may be moved or
    // left out. After a failure, ok stops the later ones.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    // The lists of actions and hints are empty but still have to be present as arguments.
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &array) &&
         dbus_message_iter_close_container(&args, &array);
    ok = ok && dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &array) &&
         dbus_message_iter_close_container(&args, &array);
    ok = ok && dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    // No answer is awaited: the frame must not wait on the desktop.
    dbus_message_set_no_reply(m, true);
    ok = ok && dbus_connection_send(c, m, nullptr);
    // The connection holds its own reference to a queued message, so ours is released whether or
    // not the send worked.
    dbus_message_unref(m);
    if (ok) dbus_connection_flush(c);
    if (!ok) Log::error("notifications: the desktop notification could not be sent");
    return ok;
}

// ---- the service

NotificationService& NotificationService::get() {
    if (!Engine::exists()) {
        static RecordingNotifications detached;
        return detached;
    }
    Services& services = Engine::current().services();
    if (NotificationService* found = services.find<NotificationService>()) return *found;
    auto standIn = std::make_shared<RecordingNotifications>();
    NotificationService& ref = *standIn;
    services.provide<NotificationService>(std::move(standIn));
    return ref;
}

int64_t NotificationSchedule::systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// load() uses both the path and the clock, so it runs after the members are set.
NotificationSchedule::NotificationSchedule(std::filesystem::path file,
                                           std::shared_ptr<DesktopNotifier> notifier, Clock clock)
    : file_(std::move(file)), notifier_(std::move(notifier)), clock_(std::move(clock)) {
    load();
}

// A file that cannot be read or parsed leaves the schedule empty and stays on disk until the next
// save replaces it.
void NotificationSchedule::load() {
    if (file_.empty()) return;
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the reader, while a missing file returns silently.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) return;
    auto text = readRegularFile(file_.string(), kMaxBytes);
    if (!text) {
        Log::error("notifications: schedule ignored: ", text.error().what());
        return;
    }
    auto parsed = parse(*text, file_.string());
    if (!parsed) {
        Log::error("notifications: schedule ignored: ", parsed.error().what());
        return;
    }
    const int64_t now = clock_();
    const size_t before = parsed->size();
    // At a clock of 1000, an entry due at 1000 is dropped and one due at 1001 stays. The file
    // keeps the dropped ones until the next save.
    std::erase_if(*parsed, [now](const Notification& n) { return n.due <= now; });
    if (parsed->size() != before)
        Log::info("notifications: ", before - parsed->size(),
                  " fell due while the game was closed");
    entries_ = std::move(*parsed);
}

void NotificationSchedule::save() const {
    if (file_.empty()) return;
    const std::filesystem::path temp = file_.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << serialise(entries_);
        out.flush();
        if (!out) {
            Log::error("notifications: cannot write ", temp.string());
            return;
        }
    }
    std::error_code ec;
    // The rename replaces the old file whole: a crash leaves one or the other.
    std::filesystem::rename(temp, file_, ec);
    if (ec) Log::error("notifications: cannot save the schedule: ", ec.message());
}

void NotificationSchedule::cancelAll() {
    entries_.clear();
    save();
}

// Ids are not compared, so the same id twice makes two entries. When the list is full, the new
// notification is dropped and the old ones stay.
void NotificationSchedule::schedule(int id, std::chrono::seconds delay, std::string title,
                                    std::string message) {
    if (entries_.size() >= kMaxEntries) {
        Log::error("notifications: schedule full, notification ", id, " dropped");
        return;
    }
    // A negative delay counts as zero and falls due at the next poll. At a clock of 1000, a delay
    // of 60 gives a due time of 1060.
    const int64_t wait = std::max<int64_t>(delay.count(), 0);
    entries_.push_back({id, clock_() + wait, cut(std::move(title)), cut(std::move(message))});
    save();
}

void NotificationSchedule::poll() {
    if (entries_.empty()) return;
    const int64_t now = clock_();
    std::vector<Notification> due;
    // Due entries are copied out as they are removed. The returns before and after this keep a
    // frame with nothing due from writing the file.
    std::erase_if(entries_, [&](const Notification& n) {
        if (n.due > now) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return;
    // Saved before anything is shown, so a crash while showing cannot bring the same entries back.
    // The result of show() is not used: a notification that fails is not retried.
    save();
    std::sort(due.begin(), due.end(),
              [](const Notification& a, const Notification& b) { return a.due < b.due; });
    for (const Notification& n : due) {
        if (notifier_)
            notifier_->show(n);
        else
            Log::info("notification due: ", n.title, ":", n.message);
    }
}

// All or nothing: one bad entry refuses the whole list, with an error naming its place, such as
// "/notifications/2/due".
LoadResult<std::vector<Notification>> NotificationSchedule::parse(std::string_view text,
                                                                  const std::string& file) {
    if (text.size() > kMaxBytes) return LoadError(file, "", "larger than the schedule may be");
    auto doc = parseJson(text, file);
    if (!doc) return doc.error();
    const auto fail = [&file](const std::string& place, const std::string& why) {
        return LoadError(file, place, why);
    };
    if (!doc->is_object() || !doc->contains("notifications") || !(*doc)["notifications"].is_array())
        return fail("", "expected an object with a \"notifications\" list");
    const Json& list = (*doc)["notifications"];
    if (list.size() > kMaxEntries) return fail("/notifications", "more entries than allowed");
    std::vector<Notification> out;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string place = "/notifications/" + std::to_string(i);
        const Json& e = list[i];
        if (!e.is_object()) return fail(place, "expected an object");
        const auto id = e.find("id");
        const auto due = e.find("due");
        const auto title = e.find("title");
        const auto message = e.find("message");
        // Compared as 64 bits before the cast to int below, so 3000000000 is refused instead of
        // wrapping.
        if (id == e.end() || !id->is_number_integer() || id->get<int64_t>() < 0 ||
            id->get<int64_t>() > INT_MAX)
            return fail(place + "/id", "expected a whole number from 0 to 2147483647");
        if (due == e.end() || !due->is_number_integer())
            return fail(place + "/due", "expected a whole number of seconds");
        if (title == e.end() || !title->is_string() ||
            title->get_ref<const std::string&>().size() > kMaxTextBytes)
            return fail(place + "/title", "expected a text of at most 512 bytes");
        if (message == e.end() || !message->is_string() ||
            message->get_ref<const std::string&>().size() > kMaxTextBytes)
            return fail(place + "/message", "expected a text of at most 512 bytes");
        out.push_back({int(id->get<int64_t>()), due->get<int64_t>(), title->get<std::string>(),
                       message->get<std::string>()});
    }
    return out;
}

// The due time is written as an absolute second, so a later run can compare it with its own clock
// directly.
std::string NotificationSchedule::serialise(const std::vector<Notification>& entries) {
    Json list = Json::array();
    for (const Notification& n : entries)
        list.push_back({{"id", n.id}, {"due", n.due}, {"title", n.title}, {"message", n.message}});
    // Invalid UTF-8 from game text is replaced rather than thrown on.
    return Json{{"notifications", list}}.dump(1, ' ', false, Json::error_handler_t::replace);
}

// ---- the recording double

void RecordingNotifications::cancelAll() {
    calls.push_back("cancelAll");
    entries.clear();
}

// With no clock here, due holds the delay itself: 60 stays 60. Nothing is polled away, so entries
// remain until cancelAll(), while calls keeps its whole history.
void RecordingNotifications::schedule(int id, std::chrono::seconds delay, std::string title,
                                      std::string message) {
    calls.push_back("schedule " + std::to_string(id) + " " + std::to_string(delay.count()));
    entries.push_back({id, delay.count(), std::move(title), std::move(message)});
}

void installNotifications(Engine& engine, std::shared_ptr<NotificationService> service) {
    // Only the services keep the service alive; once it is released there, the hook does nothing.
    std::weak_ptr<NotificationService> weak = service;
    engine.services().provide<NotificationService>(std::move(service));
    engine.addHook(Phase::Input, [weak] {
        if (auto live = weak.lock()) live->poll();
    });
}

}  // namespace vantage
