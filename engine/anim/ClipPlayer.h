#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/SlotList.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipState.h"
#include "engine/core/Component.h"

namespace vantage {

// Plays named clips on this object's transforms, one at a time. play() starts
// a clip from its current position (0 unless set); a clip that is not looping
// stops at its end and rewinds, as stop() does.
class ClipPlayer : public Component {
    VANTAGE_COMPONENT(ClipPlayer)
public:
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::shared_ptr<AnimationClip> clip;  // the default clip
    bool playAutomatically = true;

    void start() override;
    void onEnable() override;
    void onDisable() override;

    bool play();
    // False (logged) when there is no clip of that name.
    bool play(std::string_view name);
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // Null when there is no clip of that name.
    ClipState* state(std::string_view name);

    void advance(float dt);
    // Its place in its system's list.
    ListSlot& listSlot() { return listSlot_; }

private:
    ListSlot listSlot_;
    void prepare();

    std::vector<ClipState> states_;
    AnimationBinding binding_;
    size_t preparedFor_ = 0;
};

}  // namespace vantage
