/*
 * Holds the table of player settings and reads and writes their values in Prefs. The table is
 * indexed by Id, so its rows must keep the order of that enum; range, step and default all come
 * from the row.
 */
#include "game/controls/Controlsettings.h"

#include <algorithm>

#include "engine/platform/Prefs.h"

namespace vantage::game {

const std::array<Controlsettings::Setting, Controlsettings::Count>& Controlsettings::all() {
    static const std::array<Setting, Count> settings = {{
        {"Controls_Lookscale", "LOOK SPEED", 25, 400, 5, 100},
        {"Controls_Scopedscale", "SCOPED LOOK SPEED", 25, 200, 5, 100},
        {"Controls_Invertlook", "INVERT LOOK", 0, 1, 1, 0},
        {"Controls_Lefthanded", "LEFT-HANDED", 0, 1, 1, 0},
        {"Controls_Buttonsize", "BUTTON SIZE", 80, 140, 5, 100},
        {"Controls_Buttonopacity", "BUTTON OPACITY", 20, 100, 5, 100},
        {"Controls_Zoomtoggle", "ZOOM KEY TOGGLES", 0, 1, 1, 0},
        {"Controls_Reducedmotion", "REDUCED MOTION", 0, 1, 1, 0},
        {"Access_Colourblind", "COLOUR-BLIND MARKERS", 0, 1, 1, 0},
        {"Access_Captions", "CAPTIONS", 0, 1, 1, 0},
        {"Access_Textscale", "TEXT SIZE", 100, 150, 10, 100},
    }};
    return settings;
}

int Controlsettings::get(Id id) {
    const Setting& s = of(id);
    if (!Prefs::hasKey(s.key)) return s.fallback;
    // Clamped on reading too, so a stored value outside the row's range never reaches a caller.
    return std::clamp(Prefs::getInt(s.key, s.fallback), s.lo, s.hi);
}

void Controlsettings::set(Id id, int value) {
    const Setting& s = of(id);
    // Steps count from lo: for a button size of 93, 80 + (13 + 2) / 5 * 5 gives 95.
    const int stepped =
        s.lo + (std::clamp(value, s.lo, s.hi) - s.lo + s.step / 2) / s.step * s.step;
    Prefs::setInt(s.key, std::min(stepped, s.hi));
}

float Controlsettings::lookFactor(bool scoped) {
    // A look scale of 150 and a scoped scale of 50 give 1.5, or 0.75 through the scope.
    const float fine = float(get(Lookscale)) / 100.0f;
    return scoped ? fine * float(get(Scopedscale)) / 100.0f : fine;
}

}  // namespace vantage::game
