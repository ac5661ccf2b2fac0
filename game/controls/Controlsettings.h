#pragma once
#include <array>
#include <string>

namespace vantage::game {

// The player's own control and accessibility settings. Each lives in the
// preference store under a key of its own, as a whole number in a range;
// every default is how the game plays without the setting.
class Controlsettings {
public:
    enum Id {
        Lookscale,      // percent of the look sensitivity chosen on the slider
        Scopedscale,    // percent, further, while looking through the scope
        Invertlook,     // 1: pushing up looks down
        Lefthanded,     // 1: the heads-up controls mirrored left to right
        Buttonsize,     // percent of each control's size
        Buttonopacity,  // percent of each control's opacity
        Zoomtoggle,     // 1: the zoom key toggles the scope instead of holding it
        Reducedmotion,  // 1: no camera shake, breathing sway or head bob
        Colourblind,    // 1: enemy markers in the colour-blind palette
        Captions,       // 1: captions for the sounds that matter
        Textscale,      // percent of every interface text's size
        Count
    };

    // One row of the table: a new setting adds its row here, its Id above and
    // its row to the controls pages (tools/gen_levels.py, CONTROL_ROWS).
    struct Setting {
        std::string key;
        std::string caption;  // as its row reads
        int lo, hi, step, fallback;
        bool onOff() const { return lo == 0 && hi == 1; }
    };
    static const std::array<Setting, Count>& all();
    static const Setting& of(Id id) { return all()[size_t(id)]; }

    // The stored value, clamped to its range; the default when not stored.
    static int get(Id id);
    // Clamped to the range and rounded to the step, then stored.
    static void set(Id id, int value);
    static bool on(Id id) { return get(id) != 0; }

    // Factor of the turn per pixel (or per stick second): the fine scale,
    // and the scoped scale while `scoped`.
    static float lookFactor(bool scoped);
    // +1, or -1 with the vertical look inverted.
    static float verticalSign() { return on(Invertlook) ? -1.0f : 1.0f; }
};

}  // namespace vantage::game
