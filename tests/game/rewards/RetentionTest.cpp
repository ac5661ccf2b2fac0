/*
 * Checks what the game sets up at launch to bring players back: reminder notifications, and full
 * screen on the first run. Components are added to fresh objects to imitate a start, while the
 * preference store and the notification recorder stay the same within a test, so a second start
 * meets what the first one left behind.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Prefs.h"
#include "game/rewards/FullScreenController.h"
#include "game/rewards/NotificationHandler.h"

namespace vantage::game {
namespace {

class RetentionTest : public ::testing::Test {
protected:
    // Both services are in place before a test adds any component, because the components reach
    // them through the engine.
    void SetUp() override {
        engine.services().provide<PreferenceStore>(store);
        engine.services().provide<NotificationService>(notifications);
    }
    // A fresh handler as each start of the game makes one.
    void startHandler(std::vector<std::string> texts) {
        // Made inactive so its texts are in place when it wakes.
        GameObject* o = GameObject::create("Notifications");
        o->setActive(false);
        o->addComponent<NotificationHandler>()->Allnotificaiontexts = std::move(texts);
        o->setActive(true);
    }

    Engine engine;
    std::shared_ptr<MemoryPreferenceStore> store = std::make_shared<MemoryPreferenceStore>();
    std::shared_ptr<RecordingNotifications> notifications =
        std::make_shared<RecordingNotifications>();
};

TEST_F(RetentionTest, EveryMessageGoesOutWithItsOwnDelayAndEachStartReplacesThem) {
    startHandler({"Targets are waiting", "Your rifle is cold", "New mission"});
    startHandler({"Targets are waiting", "Your rifle is cold", "New mission"});
    // A start makes four calls, one cancelAll and three schedules, so two starts make eight and
    // the second begins at index 4. Only three entries stay pending, as the earlier ones were
    // cancelled.
    ASSERT_EQ(notifications->calls.size(), 8u);
    EXPECT_EQ(notifications->calls[4], "cancelAll");
    const auto& pending = notifications->entries;
    ASSERT_EQ(pending.size(), 3u);
    // Delays grow in steps of 72 hours, and due is in seconds: the first is 72 * 3600 = 259200.
    const int64_t hours[] = {72, 144, 216};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pending[i].due, hours[i] * 3600) << i;
        EXPECT_EQ(pending[i].title, Application::displayName());
        EXPECT_GE(pending[i].id, 0);
    }
    EXPECT_EQ(pending[0].message, " Targets are waiting");
    EXPECT_EQ(pending[2].message, " New mission");
}

TEST_F(RetentionTest, TheStoredIndexPicksTheFirstMessageAndStopResetsIt) {
    Prefs::setInt("Notificationtimerindex", 2);
    startHandler({"a", "b", "c", "d"});
    // The index picks text and delay together: starting at 2 leaves "c" and "d", and "c" gets the
    // third delay, 216 hours.
    ASSERT_EQ(notifications->entries.size(), 2u);
    EXPECT_EQ(notifications->entries[0].due, 216 * 3600);
    EXPECT_EQ(notifications->entries[0].message, " c");
    Prefs::setInt("Stopnotification", 1);
    startHandler({"a", "b", "c", "d"});
    // With the stop mark set, the index goes back to 0 before scheduling, so all four texts go out
    // again.
    EXPECT_EQ(notifications->entries.size(), 4u);
    EXPECT_EQ(Prefs::getInt("Notificationtimerindex"), 0);
    // More texts than delays: the texts without a delay are not scheduled.
    startHandler(std::vector<std::string>(20, "x"));
    EXPECT_EQ(notifications->entries.size(), 14u);
}

TEST_F(RetentionTest, FullScreenIsSwitchedOnOnlyOnTheFirstRun) {
    for (int run = 0; run < 2; ++run) {
        Application::setFullScreen(false);
        GameObject::create("FullScreen")->addComponent<FullScreenController>();
        engine.runFrames(30);
        EXPECT_FALSE(Application::fullScreen()) << run;  // not before a second has passed
        // These frames bring the total to 70, past one second at 60 frames a second.
        engine.runFrames(40);
        EXPECT_EQ(Application::fullScreen(), run == 0) << run;
        EXPECT_EQ(Prefs::getInt(FullScreenController::kKey), 1);
    }
}

}  // namespace
}  // namespace vantage::game
