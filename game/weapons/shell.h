#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage {
class AudioClip;
class AudioSource;
}  // namespace vantage

namespace vantage::game {

// An ejected casing: a random tinkle when it lands on something.
class shell : public Component {
    VANTAGE_COMPONENT(shell)
public:
    Ref<AudioSource> myAudioSource;
    std::vector<std::shared_ptr<AudioClip>> shellsounds;

    void onCollisionEnter(const Collision& collision) override;
};

}  // namespace vantage::game
