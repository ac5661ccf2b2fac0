/*
 * Turns the stored percentage into a text scale, 150 becoming 1.5, then repaints the markers.
 */
#include "game/access/Accessoptions.h"

#include "engine/ui/Text.h"
#include "game/access/Markerstyle.h"
#include "game/controls/Controlsettings.h"

namespace vantage::game {

void applyAccessoptions() {
    Text::setScale(float(Controlsettings::get(Controlsettings::Textscale)) / 100.0f);
    Markerstyle::applyAll();
}

}  // namespace vantage::game
