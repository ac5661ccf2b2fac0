#pragma once
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace vantage::game {

// The entry moves every pop-up shares. They run on unscaled time, so a panel
// opened over a paused game still arrives.
namespace PopupMotion {

// Puts `panel` at `rest` and brings it in from `distance` along the axis
// (y: from above; x: negative from the left), 0.4 s with the spring ease.
void slideIn(GameObject* panel, Vec3 rest, char axis = 'y', float distance = 1000);
// Stops the object's tweens, sets its scale to 1 and grows it from nothing.
void growIn(GameObject* object, float time, float delay);
// Hides and shows an object, if present.
void show(GameObject* object, bool on);
// Runs `fn` on each click of the object's button, if it has one.
void onClick(GameObject& object, std::function<void()> fn);

}  // namespace PopupMotion

}  // namespace vantage::game
