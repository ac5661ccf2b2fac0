#include "game/ui/ToastHandler.h"

#include "engine/core/Registry.h"

namespace vantage::game {

Ref<ToastHandler> ToastHandler::Instance;

void ToastHandler::awake() {
    Instance = this;
    gameObject().setActive(false);
}

void ToastHandler::ShowToast(std::string msg) {
    if (Text* label = ToastTxt.get()) label->setText(std::move(msg));
    // Off and on again: the toast's animations start over from the beginning.
    gameObject().setActive(false);
    gameObject().setActive(true);
}

VANTAGE_REGISTER(ToastHandler, [](auto& t) {
    t.field("ToastTxt", &ToastHandler::ToastTxt);
    t.op("ShowToast", &ToastHandler::ShowToast);
})

}  // namespace vantage::game
