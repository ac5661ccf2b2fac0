#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace vantage::game {

// The toast line: hidden until a message comes; each message restarts the
// animations on the toast object, which also take it away again.
class ToastHandler : public Component {
    VANTAGE_COMPONENT(ToastHandler)
public:
    static Ref<ToastHandler> Instance;
    Ref<Text> ToastTxt;

    void awake() override;
    void ShowToast(std::string msg);
};

}  // namespace vantage::game
