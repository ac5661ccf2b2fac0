/*
 * Translates between controller buttons or axes and the names data uses for them. Both directions
 * go through two tables indexed by enum value, so a table and its enum have to change together.
 */
#include "engine/input/Gamepad.h"

#include <array>

#include "engine/input/Key.h"

namespace vantage {
namespace {

// Entry i names the button with enum value i: "dpadUp" sits at index 11, as DpadUp does. A missing
// name would still compile and leave an empty entry at the end.
constexpr std::array<std::string_view, size_t(PadButton::Count)> kButtons = {"a",
                                                                             "b",
                                                                             "x",
                                                                             "y",
                                                                             "back",
                                                                             "guide",
                                                                             "start",
                                                                             "leftStick",
                                                                             "rightStick",
                                                                             "leftShoulder",
                                                                             "rightShoulder",
                                                                             "dpadUp",
                                                                             "dpadDown",
                                                                             "dpadLeft",
                                                                             "dpadRight"};
constexpr std::array<std::string_view, size_t(PadAxis::Count)> kAxes = {
    "leftX", "leftY", "rightX", "rightY", "leftTrigger", "rightTrigger"};

template <typename E, size_t N>
E fromName(const std::array<std::string_view, N>& names, std::string_view name) {
    // A linear search; the first match wins.
    for (size_t i = 0; i < N; ++i)
        if (inputNamesMatch(names[i], name)) return E(i);
    // N is the enum's Count, since the tables are sized by it, so a failed lookup comes back as
    // Count.
    return E(N);
}

}  // namespace

PadButton padButtonFromName(std::string_view name) {
    return fromName<PadButton>(kButtons, name);
}
std::string_view padButtonName(PadButton b) {
    // The cast turns a negative value into a huge one, so this single test covers both ends and
    // Count gives an empty name.
    return size_t(b) < kButtons.size() ? kButtons[size_t(b)] : "";
}
PadAxis padAxisFromName(std::string_view name) {
    return fromName<PadAxis>(kAxes, name);
}
std::string_view padAxisName(PadAxis a) {
    return size_t(a) < kAxes.size() ? kAxes[size_t(a)] : "";
}

}  // namespace vantage
