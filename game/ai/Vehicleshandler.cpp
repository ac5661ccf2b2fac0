/*
 * Fills the level with vehicles in awake and later puts them back on a track start when
 * Vehiclemove asks through Swaptrack. Obj is the shared way to reach the handler.
 */
#include "game/ai/Vehicleshandler.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Registry.h"
#include "engine/data/Prefab.h"
#include "game/ai/Vehiclemove.h"

namespace vantage::game {

Ref<Vehicleshandler> Vehicleshandler::Obj;

VANTAGE_REGISTER(Vehicleshandler, [](auto& t) {
    t.field("Trackpoints", &Vehicleshandler::Trackpoints);
    t.field("points", &Vehicleshandler::points);
})

void Vehicleshandler::awake() {
    // Published before any vehicle is created, so that Vehiclemove::start can find the handler and
    // add itself to _Allvehicles.
    Obj = this;
    for (const auto& point : points) {
        if (!point) continue;
        // The upper bound is left out, so the + 1 is what lets kind 11 come up; the names end in 1
        // to 11.
        const int n = Random::range(1, kVehicleKinds + 1);
        const std::string name = "Prefabs/AI_Moving_Vehicle" + std::to_string(n);
        if (!instantiate(name, point->transform().position(), point->transform().rotation()))
            Log::error("Vehicleshandler: no vehicle template '", name, "'");
    }
}

void Vehicleshandler::onDestroy() {
    // Cleared only while it still points here, so a handler that has taken over stays registered.
    if (Obj.get() == this) Obj.reset();
}

void Vehicleshandler::Swaptrack(Vehiclemove& _vehicle, int indexvalue) {
    if (indexvalue < 0 || indexvalue >= int(Trackpoints.size()) ||
        !Trackpoints[size_t(indexvalue)]) {
        Log::error("Vehicleshandler: no track start ", indexvalue, " (", Trackpoints.size(),
                   " tracks)");
        return;
    }
    const Transform& start = Trackpoints[size_t(indexvalue)]->transform();
    Transform& t = _vehicle.transform();
    const Vec3 at = start.position();
    // Only x and z come from the track start.
    t.setPositionAndRotation(Vec3(at.x, t.position().y, at.z), start.rotation());
}

}  // namespace vantage::game
