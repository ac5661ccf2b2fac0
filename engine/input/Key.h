#pragma once
#include <string_view>

namespace vantage {

// Keyboard keys, independent of any window library. The platform maps its
// key codes onto these.
enum class Key {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// Names as data uses them: "A", "Num1", "Space", "Escape", "LeftCtrl", "F11"...
// Matching is case-insensitive; Unknown when no key has the name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
// Input names match ignoring case (keys, controller buttons and axes).
bool inputNamesMatch(std::string_view a, std::string_view b);

}  // namespace vantage
