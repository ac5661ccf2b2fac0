#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace vantage {
class AudioClip;
class AudioSource;
}  // namespace vantage

namespace vantage::game {

// A vehicle on the road: drives straight at a fixed distance per physics step,
// hums and honks in 3D, shows its lights at night, and starts its track over
// when it drives into a reset trigger ("Resettrigger" + track number).
class Vehiclemove : public Component {
    VANTAGE_COMPONENT(Vehiclemove)
public:
    static constexpr float kStepFactor = 0.01f;

    float Speedofvehicle = 5.0f;
    Vec3 Initpos{0.0f};
    Vec3 Initrot{0.0f};
    Vec3 Dir{0.0f, 0.0f, 1.0f};
    std::vector<Ref<AudioSource>> Allaudiosources;
    std::vector<std::shared_ptr<AudioClip>> Vehiclesound;
    std::vector<std::shared_ptr<AudioClip>> Hornsounds;
    bool IsIdle = false;
    Ref<GameObject> Nighmodeset;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(Collider& other) override;

    void MakeHornsound();

private:
    AudioSource* source(size_t slot) const;
    static float hornDelay();
};

}  // namespace vantage::game
