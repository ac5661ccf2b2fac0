#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// A marker that keeps turning its face (pitch and yaw) to the player.
class Lookplayer : public Component {
    VANTAGE_COMPONENT(Lookplayer)
public:
    void start() override;
    void lateUpdate() override;

private:
    Ref<GameObject> player_;
};

}  // namespace vantage::game
