#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace vantage::game {

// Local notifications that call the player back, days ahead. Every start
// cancels what was scheduled and schedules again, so a player who comes back
// at least every three days never sees one.
class NotificationHandler : public Component {
    VANTAGE_COMPONENT(NotificationHandler)
public:
    static Ref<NotificationHandler> Instance;

    std::string title;
    std::string content;
    std::vector<std::string> Allnotificaiontexts;
    std::vector<int> AllTimervalueinhrs = {72,  144, 216, 288, 360, 432, 504,
                                           576, 648, 720, 792, 864, 936, 1008};
    int Timervalueinhrs = 10;
    int Notificationindexvalue = 0;

    void awake() override;
};

}  // namespace vantage::game
