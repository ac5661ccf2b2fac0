#pragma once

namespace vantage::game {

// Puts the stored accessibility settings to work: the interface text scale
// and the markers' palette. Run once the preference store is there, and after
// each change of one of them.
void applyAccessoptions();

}  // namespace vantage::game
