#pragma once
#include <nlohmann/json.hpp>

namespace vantage::game {

// Where a run stands in the menu, for `--report json` and scripted checks: the
// page in front, the balance as stored and as the page shows it, the choices.
class MenuReport {
public:
    // Null when no menu is loaded.
    static nlohmann::json collect();
};

}  // namespace vantage::game
