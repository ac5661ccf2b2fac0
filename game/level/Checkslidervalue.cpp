/*
 * Keeps the stored sensitivity, the static index and the slider in step. The store leads: awake
 * and onEnable read from it, and a slider change is written there before the static is read back.
 */
#include "game/level/Checkslidervalue.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Slider.h"
#include "game/core/Upgradepage.h"

namespace vantage::game {

int Checkslidervalue::Sensitivityvalue = 5;

VANTAGE_REGISTER(Checkslidervalue, [](auto& t) {
    t.field("_Slidervalue", &Checkslidervalue::_Slidervalue);
    t.op("CheckSlidervaluefunc", &Checkslidervalue::CheckSlidervaluefunc);
})

namespace {

int storedSensitivity() {
    return Prefs::getInt(Upgradepage::Sensitivityvalue, 5);
}

}  // namespace

void Checkslidervalue::awake() {
    Sensitivityvalue = storedSensitivity();
}

void Checkslidervalue::onEnable() {
    const int stored = storedSensitivity();
    // Set without notifying, so showing the stored value does not count as a change by the player.
    if (_Slidervalue) _Slidervalue->setValueWithoutNotify(float(stored));
    Sensitivityvalue = stored;
}

void Checkslidervalue::CheckSlidervaluefunc() {
    if (!_Slidervalue) return;
    const float value = _Slidervalue->value;
    // Rounds up to a whole step: 4.2 is stored as 5.
    Prefs::setInt(Upgradepage::Sensitivityvalue, int(std::ceil(value)));
    Sensitivityvalue = storedSensitivity();
    Log::info("_SLider value ", value, " Sensitivity : ", Sensitivityvalue);
}

}  // namespace vantage::game
