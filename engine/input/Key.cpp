/*
 * Translates between keys and the names data files use for them. One table indexed by key value
 * serves both directions: a lookup by name scans it ignoring case, then tries a few extra
 * spellings, and a lookup by key reads it directly.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace vantage {
namespace {

// Entry i names Key(i), so the order here has to follow the enum exactly; a key inserted in one
// place alone shifts every later name.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "Unknown",  "A",         "B",       "C",        "D",    "E",     "F",         "G",
    "H",        "I",         "J",       "K",        "L",    "M",     "N",         "O",
    "P",        "Q",         "R",       "S",        "T",    "U",     "V",         "W",
    "X",        "Y",         "Z",       "Num0",     "Num1", "Num2",  "Num3",      "Num4",
    "Num5",     "Num6",      "Num7",    "Num8",     "Num9", "Space", "Enter",     "Escape",
    "Tab",      "Backspace", "Left",    "Right",    "Up",   "Down",  "LeftShift", "RightShift",
    "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt", "F1",   "F2",    "F3",        "F4",
    "F5",       "F6",        "F7",      "F8",       "F9",   "F10",   "F11",       "F12"};

}  // namespace

bool inputNamesMatch(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, hence the casts to unsigned char before bytes
    // above 127 reach it.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

Key keyFromName(std::string_view name) {
    // Starts at 1 because entry 0 is the name of Unknown, which is also the result when nothing
    // matches.
    for (size_t i = 1; i < kNames.size(); ++i)
        if (inputNamesMatch(kNames[i], name)) return Key(i);
    // Common spellings of the same keys.
    if (inputNamesMatch(name, "Esc")) return Key::Escape;
    if (inputNamesMatch(name, "Return")) return Key::Enter;
    // A bare digit counts from Num0, so "5" gives Num0 + 5, which is Num5.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return Key(size_t(Key::Num0) + size_t(name[0] - '0'));
    return Key::Unknown;
}

std::string_view keyName(Key key) {
    const size_t i = size_t(key);
    return i < kNames.size() ? kNames[i] : kNames[0];
}

}  // namespace vantage
