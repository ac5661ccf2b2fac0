#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

class Vehiclemove;

// The level's traffic: one random vehicle at each spawn point, and the track
// starts that reset triggers send vehicles back to.
class Vehicleshandler : public Component {
    VANTAGE_COMPONENT(Vehicleshandler)
public:
    static constexpr int kVehicleKinds = 11;
    static Ref<Vehicleshandler> Obj;

    std::vector<Ref<Vehiclemove>> _Allvehicles;
    std::vector<Ref<GameObject>> Trackpoints;
    std::vector<Ref<GameObject>> points;

    void awake() override;
    void onDestroy() override;

    // Moves the vehicle to track start `indexvalue`, keeping its height; a
    // number outside the track list is logged and changes nothing.
    void Swaptrack(Vehiclemove& _vehicle, int indexvalue);
};

}  // namespace vantage::game
