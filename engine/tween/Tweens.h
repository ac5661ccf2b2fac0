#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenParams.h"

namespace vantage {

using TweenId = uint64_t;

// The tween system: animates scale, position, rotation or a plain value of an
// object over time with an easing curve. Runs once per frame in the tween phase.
// Tweens of a destroyed object drop silently; those of an inactive object wait.
class Tweens {
public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // The current engine's tween system, created on first use.
    static Tweens& get();

    // Scale to the given axes (others keep their value at the start).
    TweenId scaleTo(GameObject& target, const TweenParams& p);
    // Jump to the given axes now, then animate back to the current scale.
    TweenId scaleFrom(GameObject& target, const TweenParams& p);
    // Move to the given coordinates (local with `isLocal`, else world).
    TweenId moveTo(GameObject& target, const TweenParams& p);
    // Jump to the given coordinates now, then animate back to the current position.
    TweenId moveFrom(GameObject& target, const TweenParams& p);
    // Turn by the given Euler degrees from the rotation at the start.
    TweenId rotateBy(GameObject& target, const TweenParams& p);
    // From `from` to `to`, reported to the update callback and operation.
    TweenId valueTo(GameObject& owner, const TweenParams& p);

    // Removes every tween of the object.
    void stopTweens(const GameObject& target);
    void stop(TweenId id);
    size_t count() const;
    size_t count(const GameObject& target) const;

    // Engine side: advances every tween by one frame.
    void update();

private:
    enum class Kind { Scale, Move, Rotate, Value };
    struct Tween {
        TweenId id = 0;
        Kind kind = Kind::Value;
        Ref<GameObject> target;
        TweenParams params;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Quat startRotation{1, 0, 0, 0};
        bool resolveAtStart = false;  // "to" tweens read their start when they begin
        bool begun = false;
        bool dead = false;
        double elapsed = 0;
    };

    TweenId add(Kind kind, GameObject& target, const TweenParams& p, bool resolveAtStart);
    void begin(Tween& t, GameObject& g);
    bool step(size_t index, GameObject& g, float dt);  // false when finished
    void apply(Tween& t, GameObject& g, float eased);
    void complete(Tween& t, GameObject& g);
    void sweep();

    Engine* engine_;
    Engine::HookId hook_;
    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
    bool updating_ = false;
};

}  // namespace vantage
