#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class AudioClip;
class AudioSource;
}  // namespace vantage

namespace vantage::game {

class AIproperties;

// A shooter's firing effect that really fires: while shown, and while its
// character is alive and not frozen, it sends a pooled bullet at the player
// every `Firerate` seconds, scattered by up to `Spread` units around the aim
// point so that it hits often, not always.
class Gunfire : public Component {
    VANTAGE_COMPONENT(Gunfire)
public:
    float Firerate = 1.5f;
    float Firstshot = 0.4f;
    float Spread = 0.6f;
    // Height above the player's feet aimed at.
    float Aimheight = 1.3f;
    Ref<AudioSource> Shotsource;
    std::shared_ptr<AudioClip> Shotsound;

    void awake() override;
    void onEnable() override;
    void update() override;

    int shotsFired() const { return shots_; }

private:
    bool canFire() const;
    void fire();

    Ref<AIproperties> shooter_;
    float wait_ = 0.0f;
    int shots_ = 0;
};

}  // namespace vantage::game
