#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonFile.h"

namespace vantage {

class AnimationClip;

// A state machine for Animator, as an asset: assets/anim/<name>.json =
//   {"parameters": [{"name": "Walk", "type": "trigger"|"bool"|"int"|"float", "default": 0}],
//    "defaultState": "Idle",
//    "states": [{"name": "Idle", "clip": "idle", "speed": 1, "loop": true}],
//    "transitions": [{"from": "any"|"<state>", "to": "<state>",
//                     "conditions": [{"parameter": "Walk", "mode": "if"|"ifNot"|"greater"|
//                                     "less"|"equals"|"notEqual", "threshold": 0}],
//                     "exitTime": 0.9, "canTransitionToSelf": true}]}
// A transition needs a condition or an exit time (normalised state time).
class AnimatorController {
public:
    enum class ParameterType { Trigger, Bool, Int, Float };
    enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Float;
        float defaultValue = 0.0f;
    };
    struct Condition {
        int parameter = 0;
        Mode mode = Mode::If;
        float threshold = 0.0f;
    };
    struct State {
        std::string name;
        std::shared_ptr<AnimationClip> clip;
        float speed = 1.0f;
        bool loop = true;
    };
    struct Transition {
        int from = -1;  // -1: from any state
        int to = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;
        bool canTransitionToSelf = true;
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;

    // assets/anim/<name>.json.
    static LoadResult<std::shared_ptr<AnimatorController>> load(const std::string& name);
    // `file` names the source in errors.
    static LoadResult<std::shared_ptr<AnimatorController>> parse(const Json& doc,
                                                                 const std::string& file);
};

}  // namespace vantage
