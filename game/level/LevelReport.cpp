/*
 * Gathers the state of a level run into one JSON object, reading the level controller, the player,
 * the upgrade page and the saved preferences. The level statistics are static and are reported
 * even without a controller. Values that need a live object turn to null when it is absent, while
 * the panel texts turn to empty strings, so every key is present in each report.
 */
#include "game/level/LevelReport.h"

#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"

namespace vantage::game {

std::string LevelReport::result() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return "none";
    // Completion is tested first and wins if both flags are set.
    if (ui->IsLevelcomplete) return "complete";
    if (ui->IsLevelfail) return "fail";
    return "none";
}

nlohmann::json LevelReport::collect(const std::string& scene) {
    nlohmann::json j;
    j["scene"] = scene;
    j["level"] = UIcontrol::Levelselected;
    j["Leveltarget"] = UIcontrol::Leveltarget;
    j["Noofenemieskilled"] = UIcontrol::Noofenemieskilled;
    j["Noofheadshots"] = UIcontrol::Noofheadshots;
    j["result"] = result();
    j["coins"] = Upgradepage::CheckCash();
    // A profile without this key yet reports 1.
    j["missionsUnlocked"] = Prefs::getInt(Upgradepage::Totalmissionsunlocked, 1);
    const playercontroller* player = playercontroller::Obj.get();
    j["hitpoints"] = player ? nlohmann::json(player->hitpoints) : nlohmann::json(nullptr);
    const UIcontrol* ui = UIcontrol::Obj.get();
    // The timer can end a frame slightly below zero; -0.02 is reported as 0.
    j["timeLeft"] =
        ui ? nlohmann::json(std::max(ui->LevelTimervalue, 0.0f)) : nlohmann::json(nullptr);
    j["deaths"] = ui ? nlohmann::json(ui->Resumecount) : nlohmann::json(nullptr);
    // What the end panel says, once it shows: the heading and the fail's cause.
    const auto shown = [](const Ref<Text>& text) { return text ? text->text : std::string(); };
    j["heading"] = ui ? shown(ui->Endheadingtext) : std::string();
    j["cause"] = ui ? shown(ui->Endcausetext) : std::string();
    return j;
}

}  // namespace vantage::game
