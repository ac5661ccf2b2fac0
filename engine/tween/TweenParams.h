#pragma once
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace vantage {

// One value of a named tween parameter; integers are accepted wherever numbers are.
class TweenArg {
public:
    TweenArg(bool v) : value_(v) {}
    TweenArg(int v) : value_(double(v)) {}
    TweenArg(float v) : value_(double(v)) {}
    TweenArg(double v) : value_(v) {}
    TweenArg(const char* v) : value_(std::string(v)) {}
    TweenArg(std::string v) : value_(std::move(v)) {}
    TweenArg(Vec3 v) : value_(v) {}
    TweenArg(Ease v) : value_(v) {}
    TweenArg(LoopType v) : value_(v) {}
    TweenArg(GameObject* v) : value_(Ref<GameObject>(v)) {}

    const double* number() const { return std::get_if<double>(&value_); }
    const bool* flag() const { return std::get_if<bool>(&value_); }
    const std::string* text() const { return std::get_if<std::string>(&value_); }
    const Vec3* vector() const { return std::get_if<Vec3>(&value_); }
    const Ease* ease() const { return std::get_if<Ease>(&value_); }
    const LoopType* loop() const { return std::get_if<LoopType>(&value_); }
    const Ref<GameObject>* object() const { return std::get_if<Ref<GameObject>>(&value_); }

private:
    std::variant<bool, double, std::string, Vec3, Ease, LoopType, Ref<GameObject>> value_;
};

// Parameters of one tween, mirroring the named parameters of the tween calls:
//   TweenParams{.y = 1000, .time = 0.4f, .isLocal = true, .easeType = Ease::Spring}
// or, by name: TweenParams::hash({{"y", 1000}, {"time", 0.4}, {"islocal", true}}).
struct TweenParams {
    // Per-axis target (or, for from-tweens, start) of position, scale or rotation.
    std::optional<float> x, y, z;
    // All three axes at once ("scale", "position", "amount"); axes above win.
    std::optional<Vec3> vector;
    float time = 1.0f;
    float delay = 0.0f;
    bool isLocal = false;
    Ease easeType = Ease::Linear;
    LoopType loopType = LoopType::None;
    // Value tweens.
    float from = 0.0f;
    float to = 1.0f;
    // Runs on unscaled time: pop-ups animate while the game is paused.
    bool ignoreTimeScale = false;
    // Called with the current value at every step of a value tween: the callback,
    // and the named operation sent to `onUpdateTarget` (the tweened object if unset).
    std::function<void(float)> onUpdateFn;
    std::string onUpdate;
    Ref<GameObject> onUpdateTarget;
    // Called once when a tween without loop ends.
    std::function<void()> onCompleteFn;
    std::string onComplete;
    Ref<GameObject> onCompleteTarget;

    // Reads the named parameters; an unknown name or a value of the wrong kind is
    // logged and ignored.
    static TweenParams hash(std::initializer_list<std::pair<std::string_view, TweenArg>> args);

    // Replaces the axes given here on `base`.
    Vec3 applyAxes(Vec3 base) const;
};

}  // namespace vantage
