/*
 * Turns a parsed JSON document into a list of timed input events, checking every field it reads
 * before storing it. Control runs from the top-level object through its event array to one event
 * at a time, where the event's type picks which further fields are needed. A small checking helper
 * is passed down together with a slash-separated path such as "/events/2/position", so a failure
 * names the exact spot. The first problem throws and ends the whole read, so no partly filled
 * timeline is returned.
 */
#include "engine/input/InputTimeline.h"

#include <array>
#include <set>

namespace vantage {
namespace {

using Event = InputTimeline::Event;
using T = Event::Type;

struct TypeName {
    const char* name;
    T type;
};
// KeyDown, KeyUp, PadDown and PadUp have no name here: they are reached through the "action"
// field, so a type of "keyDown" is refused. The array size must match the list, since too few
// entries would leave null names at the end for typeOf to compare with.
constexpr std::array<TypeName, 15> kTypes = {{{"touchDown", T::TouchDown},
                                              {"touchMove", T::TouchMove},
                                              {"touchUp", T::TouchUp},
                                              {"drag", T::Drag},
                                              {"key", T::KeyTap},
                                              {"click", T::Click},
                                              {"mouseDown", T::MouseDown},
                                              {"mouseUp", T::MouseUp},
                                              {"mouseMove", T::MouseMove},
                                              {"focusLost", T::FocusLost},
                                              {"resize", T::Resize},
                                              {"wheel", T::Wheel},
                                              {"padButton", T::PadTap},
                                              {"padAxis", T::PadAxis},
                                              {"padRemoved", T::PadRemoved}}};

class Reader {
public:
    Reader(const std::string& file) : file_(file) {}

    // Marked noreturn because callers rely on it: typeOf ends in this call without a return, and
    // the checks below go straight on to use the value.
    [[noreturn]] void fail(const std::string& at, const std::string& why) const {
        throw LoadError(file_, at, why);
    }
    const Json& need(const Json& obj, const char* key, const std::string& at) const {
        // Must come before the indexing, because reading a missing key from a const JSON object is
        // undefined rather than an error that can be caught.
        if (!obj.contains(key)) fail(at, std::string("missing \"") + key + "\"");
        return obj[key];
    }
    Vec2 vec2(const Json& v, const std::string& at) const {
        if (!v.is_array() || v.size() != 2) fail(at, "expected [x, y]");
        Vec2 out;
        for (int i = 0; i < 2; ++i) {
            const auto f = jsonFloat(v[size_t(i)]);
            // The component index is added to the path, so a bad y in the first event's position
            // is reported at "/events/0/position/1".
            if (!f) fail(at + "/" + std::to_string(i), "expected a number in a float's range");
            out[i] = *f;
        }
        return out;
    }
    int integer(const Json& v, const std::string& at, int lo) const {
        if (!v.is_number_integer()) fail(at, "expected a whole number");
        // Compared in 64 bits before narrowing, so 3000000000 is refused instead of wrapping to a
        // negative int.
        const int64_t n = v.get<int64_t>();
        if (n < lo || n > INT32_MAX) fail(at, "must be at least " + std::to_string(lo));
        return int(n);
    }
    double number(const Json& v, const std::string& at) const {
        if (!v.is_number()) fail(at, "expected a number");
        const auto f = jsonFloat(v);
        if (!f) fail(at, "expected a number in a float's range");
        // Written as a negated comparison so that a NaN would fail as well. Zero passes; a caller
        // that needs more than zero checks that itself.
        if (!(*f >= 0)) fail(at, "must not be negative");
        return *f;
    }

private:
    // Held by reference, so the file name must outlive the reader.
    const std::string& file_;
};

T typeOf(const Json& v, const Reader& r, const std::string& at) {
    if (!v.is_string()) r.fail(at, "expected an event type name");
    for (const auto& t : kTypes)
        if (v == t.name) return t.type;
    r.fail(at, "unknown event type '" + v.get<std::string>() + "'");
}

// "down", "up" or "tap" (the default), for keys and pad buttons.
void readAction(Event& e, const Json& obj, const Reader& r, const std::string& at, T down, T up) {
    // For a tap e.type is left as typeOf set it, KeyTap or PadTap. With "type": "key" and
    // "action": "down" it becomes KeyDown instead.
    std::string action = "tap";
    if (obj.contains("action")) {
        if (!obj["action"].is_string())
            r.fail(at + "/action", "expected \"down\", \"up\" or \"tap\"");
        action = obj["action"].get<std::string>();
    }
    if (action == "down")
        e.type = down;
    else if (action == "up")
        e.type = up;
    else if (action != "tap")
        r.fail(at + "/action", "expected \"down\", \"up\" or \"tap\"");
}

void readKey(Event& e, const Json& obj, const Reader& r, const std::string& at) {
    const Json& k = r.need(obj, "key", at);
    // The string test has to come first, as get<std::string>() on another kind of value throws the
    // JSON library's own error, without the file and path.
    if (!k.is_string() || keyFromName(k.get<std::string>()) == Key::Unknown)
        r.fail(at + "/key", "unknown key " + k.dump());
    e.key = keyFromName(k.get<std::string>());
    readAction(e, obj, r, at, T::KeyDown, T::KeyUp);
}

// E::Count stands for "not found", so fromName must return it for unknown names. A value that
// isn't a string is mapped to it too, and both cases share one message.
template <typename E>
int readPadName(const Json& obj, const Reader& r, const std::string& at,
                E (*fromName)(std::string_view)) {
    const Json& n = r.need(obj, "pad", at);
    const E found = n.is_string() ? fromName(n.get<std::string>()) : E::Count;
    if (found == E::Count) r.fail(at + "/pad", "unknown controller input " + n.dump());
    return int(found);
}

// Both limits are allowed values. They are printed as ints in the message, so pass whole numbers.
float readValue(const Json& obj, const char* key, const Reader& r, const std::string& at, float lo,
                float hi) {
    const Json& v = r.need(obj, key, at);
    const auto f = v.is_number() ? jsonFloat(v) : std::nullopt;
    if (!f || *f < lo || *f > hi)
        r.fail(at + "/" + key, "expected a number from " + std::to_string(int(lo)) + " to " +
                                   std::to_string(int(hi)));
    return *f;
}

Event readEvent(const Json& obj, const Reader& r, const std::string& at) {
    if (!obj.is_object()) r.fail(at, "expected an event object");
    // One list serves all event types: a misspelt field is refused, while a known field the type
    // has no use for is generally passed over. A new field must be added here before any event can
    // carry it.
    static const std::set<std::string> known = {
        "frame", "time",   "type", "finger", "position", "from", "to",    "duration", "frames",
        "key",   "action", "path", "button", "size",     "pad",  "value", "delta"};
    for (const auto& [k, v] : obj.items())
        if (!known.count(k)) r.fail(at + "/" + k, "unknown field '" + k + "'");
    Event e;
    e.pointer = at;
    // The two tests are equal when both fields are present or both are absent, so this one
    // comparison refuses either case.
    if (obj.contains("frame") == obj.contains("time"))
        r.fail(at, "needs exactly one of \"frame\" and \"time\"");
    if (obj.contains("frame")) e.frame = r.integer(obj["frame"], at + "/frame", 0);
    if (obj.contains("time")) {
        e.atTime = true;
        e.time = r.number(obj["time"], at + "/time");
    }
    e.type = typeOf(r.need(obj, "type", at), r, at + "/type");
    if (obj.contains("finger")) e.finger = r.integer(obj["finger"], at + "/finger", 0);
    if (obj.contains("button")) e.button = r.integer(obj["button"], at + "/button", 0);
    // Checked before the switch because controller events later store their PadButton or PadAxis
    // number in the same member, where values above 2 are normal.
    if (e.button > 2) r.fail(at + "/button", "mouse buttons are 0, 1 and 2");
    if (obj.contains("pad") && e.type != T::PadTap && e.type != T::PadAxis)
        r.fail(at + "/pad", "only controller events name a \"pad\" input");
    switch (e.type) {
        case T::TouchDown:
        case T::TouchMove:
        case T::MouseDown:
        case T::MouseUp:
        case T::MouseMove:
            e.position = r.vec2(r.need(obj, "position", at), at + "/position");
            break;
        case T::TouchUp:
            // A lift may omit its position; hasPosition tells that apart from a real position of
            // 0, 0.
            e.hasPosition = obj.contains("position");
            if (e.hasPosition) e.position = r.vec2(obj["position"], at + "/position");
            break;
        case T::Drag:
            e.position = r.vec2(r.need(obj, "from", at), at + "/from");
            e.to = r.vec2(r.need(obj, "to", at), at + "/to");
            if (obj.contains("frames") == obj.contains("duration"))
                r.fail(at, "a drag needs exactly one of \"duration\" and \"frames\"");
            if (obj.contains("frames")) e.frames = r.integer(obj["frames"], at + "/frames", 1);
            if (obj.contains("duration")) {
                e.duration = float(r.number(obj["duration"], at + "/duration"));
                // A drag of no length is refused here, since number() lets 0 through; "frames"
                // likewise starts at 1.
                if (e.duration <= 0) r.fail(at + "/duration", "must be above 0");
            }
            break;
        case T::KeyTap:
            readKey(e, obj, r, at);
            break;
        case T::Click: {
            const Json& p = r.need(obj, "path", at);
            if (!p.is_string() || p.get<std::string>().empty())
                r.fail(at + "/path", "expected an object path");
            e.path = p.get<std::string>();
            break;
        }
        case T::Resize:
            e.position = r.vec2(r.need(obj, "size", at), at + "/size");
            if (e.position.x < 1 || e.position.y < 1) r.fail(at + "/size", "must be positive");
            break;
        case T::Wheel:
            e.value = readValue(obj, "delta", r, at, -1000, 1000);
            break;
        case T::PadTap:
            e.button = readPadName<PadButton>(obj, r, at, padButtonFromName);
            readAction(e, obj, r, at, T::PadDown, T::PadUp);
            break;
        case T::PadAxis:
            e.button = readPadName<PadAxis>(obj, r, at, padAxisFromName);
            e.value = readValue(obj, "value", r, at, -1, 1);
            break;
        // FocusLost and PadRemoved carry no data beyond their time and type.
        default:
            break;
    }
    return e;
}

}  // namespace

// read reports problems by throwing; running it inside catchLoadError is what gives callers a
// LoadResult instead.
LoadResult<InputTimeline> InputTimeline::parse(const Json& doc, const std::string& file) {
    return catchLoadError([&] { return read(doc, file); });
}

InputTimeline InputTimeline::read(const Json& doc, const std::string& file) {
    const Reader r(file);
    if (!doc.is_object()) r.fail("", "expected an object with \"events\"");
    for (const auto& [k, v] : doc.items())
        if (k != "events" && k != "coords") r.fail("/" + k, "unknown field '" + k + "'");
    InputTimeline t;
    t.file = file;
    // Only the choice of units is recorded; positions stay as written. Without "coords", or with
    // "pixels", the timeline keeps its default.
    if (doc.contains("coords")) {
        const Json& c = doc["coords"];
        if (c == "normalized")
            t.coords = Coords::NormalizedBottomLeft;
        else if (c != "pixels")
            r.fail("/coords", "expected \"pixels\" or \"normalized\"");
    }
    const Json& events = r.need(doc, "events", "");
    if (!events.is_array()) r.fail("/events", "expected a list of events");
    // Events keep the order of the document and are not sorted by frame or time. An empty list is
    // accepted.
    for (size_t i = 0; i < events.size(); ++i)
        t.events.push_back(readEvent(events[i], r, "/events/" + std::to_string(i)));
    return t;
}

}  // namespace vantage
