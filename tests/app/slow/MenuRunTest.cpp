#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRaycaster.h"
#include "game/core/Upgradepage.h"
#include "game/level/LevelReport.h"
#include "game/level/UIcontrol.h"
#include "game/menus/MenuReport.h"
#include "support/SceneField.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// Buttons that close what comes up on its own between two steps of the run:
// the consent dialog, the house adverts, the gift and offer pop-ups (declined,
// so the coins are the missions' own), the welcome gift (its only way on).
const std::vector<std::string> kInterruptions = {
    "HouseAds/Consent/Card/Accept",
    "HouseAds/AppOpen/Close",
    "HouseAds/Interstitial/Close",
    "MenuPopups/Canvas/WelcomeGiftPage/PopUp/ClaimBtn",
    "MenuPopups/Canvas/DailyGiftPage/PopUp/CloseBtn",
    "MenuPopups/Canvas/OfflineEarningsPage/PopUp/CloseBtn",
    "MenuPopups/Canvas/GiftBoxPopUp/PopUp/NoThanksBtn",
    "MenuPopups/Canvas/WatchToUnlockPopUp/PopUp/NoThanksBtn",
    "MenuPopups/Canvas/RatePage/PopUp/CloseBtn",
    "MenuPopups/Canvas/SharePage/PopUp/CloseBtn",
    "LevelPopups/Canvas/GiftBoxPopUp/PopUp/NoThanksBtn",
    "LevelPopups/Canvas/WatchToUnlockPopUp/PopUp/NoThanksBtn",
    "LevelPopups/Canvas/RatePage/PopUp/CloseBtn",
    "LevelPopups/Canvas/SharePage/PopUp/CloseBtn",
    "Canvas/Upgradepage/Content/Watchvideopopup/Card/Close",
};

const std::string kMissions = "Canvas/Missionpage/Content/";
const std::string kWeapons = "Canvas/Upgradepage/Content/";

// A player's thumb on the real screen: it taps a button only when the button
// is the topmost thing under its centre, inside the screen, and has stopped
// moving (a tap on a sliding button lifts off beside it).
class Thumb {
public:
    explicit Thumb(Session& session) : session_(session) {}

    GameObject* shown(const std::string& path) {
        GameObject* g = topmost(path);
        if (!g) return nullptr;
        const auto* rect = g->getComponent<RectTransform>();
        const Vec2 place = rect->screenCenter();
        Seen& seen = seen_[path];
        if (seen.frame != frames_) {
            seen.steady = seen.frame == frames_ - 1 && glm::length(seen.place - place) < 0.5f
                              ? seen.steady + 1
                              : 0;
            seen.frame = frames_;
            seen.place = place;
        }
        return seen.steady >= kSteadyFrames ? g : nullptr;
    }

    GameObject* topmost(const std::string& path) const {
        GameObject* g = session_.engine().world().find(path);
        if (!g || !g->activeInHierarchy()) return nullptr;
        const auto* rect = g->getComponent<RectTransform>();
        if (!rect) return nullptr;
        if (const auto* s = g->getComponent<Selectable>(); s && !s->interactable) return nullptr;
        Canvas::updateAll();
        const Vec2 c = rect->screenCenter();
        const Vec2 screen = Input::get().screenSize();
        if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) return nullptr;
        const auto hits = UiRaycaster::raycastAll(c);
        if (hits.empty()) return nullptr;
        for (const Transform* t = &hits[0].object->transform(); t; t = t->parent())
            if (&t->gameObject() == g) return g;
        return nullptr;
    }

    void tap(const std::string& path) {
        InputTimeline::Event e;
        e.type = InputTimeline::Event::Type::Click;
        e.path = path;
        play({e});
        log_.push_back(std::to_string(frames_) + " " + path);
    }

    void drag(Vec2 from, Vec2 to, int frames) {
        InputTimeline::Event e;
        e.type = InputTimeline::Event::Type::Drag;
        e.position = from;
        e.to = to;
        e.frames = frames;
        e.hasPosition = true;
        play({e});
    }

    void frame() {
        session_.frame(kStep);
        ++frames_;
    }

    // Closes the first interruption that is up; true when it tapped one.
    bool interrupted() {
        for (const auto& path : kInterruptions)
            if (shown(path)) {
                tap(path);
                settle(20);
                return true;
            }
        return false;
    }

    void settle(int frames) {
        for (int i = 0; i < frames; ++i)
            frame();
    }

    // Runs until `done` holds, closing interruptions on the way; false after `limit` frames.
    bool until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            if (!interrupted()) frame();
        }
        return done();
    }

    // Waits for the button, taps it and lets the tap land.
    bool tapWhenShown(const std::string& path, int limit = 3000) {
        if (!until([&] { return shown(path) != nullptr; }, limit)) return false;
        tap(path);
        settle(20);
        return true;
    }

    int frames() const { return frames_; }
    std::string taps() const {
        std::string s;
        for (const auto& l : log_)
            s += l + "\n";
        return s;
    }

private:
    static constexpr int kSteadyFrames = 6;
    struct Seen {
        int frame = -2;
        Vec2 place{-1.0f};
        int steady = 0;
    };

    void play(std::vector<InputTimeline::Event> events) {
        InputTimeline t;
        t.file = "menu run";
        t.coords = Coords::PixelsBottomLeft;
        t.events = std::move(events);
        ScriptedInput::play(std::move(t));
    }

    Session& session_;
    int frames_ = 0;
    std::vector<std::string> log_;
    std::map<std::string, Seen> seen_;
};

std::vector<int> shippedRewards() {
    const nlohmann::json rewards = test::shippedSceneField("Ingame1", "LevelRewardvalues");
    return rewards.is_array() ? rewards.get<std::vector<int>>() : std::vector<int>();
}

// The sniper rifles a player saves up for, cheapest first, from the rifle list.
struct Rung {
    int rifle;
    int price;
};
std::vector<Rung> sniperLadder() {
    std::ifstream in(std::string(VANTAGE_ASSET_DIR) + "/data/rifles.json");
    const nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    std::vector<Rung> ladder;
    if (!list.is_object() || !list["rifles"].is_array()) return ladder;
    for (size_t i = 0; i < list["rifles"].size(); ++i) {
        const nlohmann::json& r = list["rifles"][i];
        if (r.value("kind", "") == "sniper" && r.value("price", 0) > 0)
            ladder.push_back({int(i), r.value("price", 0)});
    }
    std::sort(ladder.begin(), ladder.end(),
              [](const Rung& a, const Rung& b) { return a.price < b.price; });
    return ladder;
}

// The committed win of a level for a rifle: win_levelN.json for the starting
// rifle, win_levelN_rifleK.json for another (vantage_win_timeline --rifle K).
std::string winFor(int level, int rifle) {
    return std::string(VANTAGE_TEST_DATA) + "/win_level" + std::to_string(level) +
           (rifle == 0 ? "" : "_rifle" + std::to_string(rifle)) + ".json";
}

nlohmann::json menuState() {
    nlohmann::json j = game::MenuReport::collect();
    return j.is_null() ? nlohmann::json::object() : j;
}

// The whole run as a player makes it, in one sitting from a fresh install:
// consent, the welcome gift, then for each mission in turn PLAY (the first
// time), the mission's card (scrolled to), the weapon page (its free-rifle
// offer declined; the next sniper rifle up bought as soon as the coins allow,
// else the rifle owned), PLAY, the committed win of that mission for that
// rifle from the level's first frame, the pop-ups after it declined, NEXT,
// and back on mission selection the reward paid once, the next mission open
// and the balance shown.
TEST(MenuRunTest, FromAFreshInstallThroughEveryMissionByTheMenus) {
    const std::vector<int> rewards = shippedRewards();
    ASSERT_EQ(rewards.size(), 16u);
    test::TempDir data;
    AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.seedGiven = true;
    options.dataDir = data.str();
    Session session(options);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    Thumb thumb(session);

    // A scripted player is blind: its win holds for the world it was planned
    // on, a level opened with --level on seed 1. So each level starts from
    // that world (the generator freshly seeded, the physics step in phase)
    // rather than from wherever the menus left the generator.
    const uint64_t starting =
        SceneManager::get().addSceneStartingListener([&](int, const std::string& name) {
            if (name.rfind("Ingame", 0) != 0) return;
            Random::seed(options.seed);
            session.engine().setFixedAccumulator(0);
            Time::setClock(Time::Clock{});
        });
    // Each level's scripted win starts on the level's first frame.
    int playing = 0;
    const uint64_t listener =
        SceneManager::get().addSceneLoadedListener([&](int, const std::string& name) {
            if (name.rfind("Ingame", 0) != 0) return;
            playing = game::UIcontrol::Levelselected;
            auto timeline =
                ScriptedInput::loadFile(winFor(playing, game::Upgradepage::Gunindexvalue));
            ASSERT_TRUE(timeline) << timeline.error().what();
            ScriptedInput::play(std::move(*timeline));
        });

    const std::vector<Rung> ladder = sniperLadder();
    ASSERT_GE(ladder.size(), 2u);
    int rifle = 0;  // the player's
    int coins = 0;  // what the balance must be
    // On the weapon page: the rifle to play with, bought when it is new.
    const auto chooseRifle = [&] {
        int want = rifle;
        const int dearer = game::Upgradepage::Obj->Bikescosts[size_t(rifle)];
        for (const Rung& r : ladder)
            if (r.price > dearer) {
                if (coins >= r.price) want = r.rifle;
                break;
            }
        // The page may show another rifle (its offer picks the first locked one).
        for (int steps = 0; steps < 30 && game::Upgradepage::Gunindexvalue != want; ++steps)
            ASSERT_TRUE(thumb.tapWhenShown(
                kWeapons + (game::Upgradepage::Gunindexvalue > want ? "Previous" : "Next")))
                << thumb.taps();
        ASSERT_EQ(game::Upgradepage::Gunindexvalue, want);
        if (want != rifle) {
            ASSERT_TRUE(thumb.tapWhenShown(kWeapons + "Buybutton")) << thumb.taps();
            coins -= game::Upgradepage::Obj->Bikescosts[size_t(want)];
            EXPECT_EQ(menuState().value("coins", -1), coins) << menuState();
            EXPECT_EQ(menuState().value("coinsShown", ""), std::to_string(coins)) << menuState();
            rifle = want;
        }
    };

    // From mission selection through the weapon page to the level, won, and
    // back on mission selection.
    const auto playMission = [&](int level) {
        const std::string card = kMissions + "Row/Mission" + std::to_string(level);
        ASSERT_TRUE(thumb.until([&] { return menuState().value("page", "") == "missions"; }, 3000))
            << menuState() << thumb.taps();
        // Far cards are scrolled into view with the bar, as a thumb would.
        for (int tries = 0; tries < 20 && !thumb.topmost(card); ++tries) {
            World& world = session.engine().world();
            GameObject* handle = world.find(kMissions + "Scrollbar/Sliding Area/Handle");
            GameObject* target = world.find(card);
            ASSERT_TRUE(handle && target);
            Canvas::updateAll();
            const Vec2 at = handle->getComponent<RectTransform>()->screenCenter();
            const float side =
                target->getComponent<RectTransform>()->screenCenter().x < 0 ? -1.0f : 1.0f;
            thumb.drag(at, at + Vec2(side * Input::get().screenSize().x * 0.06f, 0), 10);
            thumb.settle(20);
        }
        ASSERT_TRUE(thumb.tapWhenShown(card)) << thumb.taps();
        ASSERT_TRUE(thumb.until([&] { return menuState().value("page", "") == "weapons"; }, 3000))
            << menuState() << thumb.taps();
        chooseRifle();
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(thumb.tapWhenShown(kWeapons + "Playbutton")) << thumb.taps();

        ASSERT_TRUE(thumb.until([&] { return playing == level; }, 3000))
            << thumb.taps() << SceneManager::get().activeSceneName() << menuState();
        playing = 0;
        // The win plays on its own; nothing is tapped until the level is over.
        for (int i = 0; i < 12000 && game::LevelReport::result() == "none"; ++i)
            thumb.frame();
        ASSERT_EQ(game::LevelReport::result(), "complete")
            << game::LevelReport::collect(SceneManager::get().activeSceneName());
        ASSERT_TRUE(thumb.tapWhenShown("Canvas/Levelcompleteset/Card/Nextbutton", 4000))
            << thumb.taps();
        ASSERT_TRUE(thumb.until([&] { return menuState().value("page", "") == "missions"; }, 3000))
            << menuState() << thumb.taps();
    };

    ASSERT_TRUE(thumb.tapWhenShown("Canvas/Mainpage/Content/Play")) << thumb.taps();
    ASSERT_TRUE(thumb.until([&] { return menuState().value("page", "") == "missions"; }, 3000));
    coins = menuState().value("coins", -1);  // the welcome gift
    EXPECT_GT(coins, 0);
    for (int level = 1; level <= 15; ++level) {
        SCOPED_TRACE("mission " + std::to_string(level));
        playMission(level);
        if (HasFatalFailure()) return;
        const nlohmann::json menu = menuState();
        coins += rewards[size_t(level)];
        EXPECT_EQ(menu.value("coins", -1), coins) << menu;
        EXPECT_EQ(menu.value("coinsShown", ""), std::to_string(coins)) << menu;
        EXPECT_EQ(menu.value("missionsUnlocked", 0), level + 1) << menu;
        EXPECT_EQ(menu.value("rifle", -1), rifle) << menu;
        std::printf("mission %d won through the menus with rifle %d by frame %d\n", level, rifle,
                    thumb.frames());
    }
    // The player saved up to the top of the ladder on the way.
    EXPECT_EQ(rifle, ladder.back().rifle);
    // A mission won before wins again and pays nothing.
    playMission(4);
    if (HasFatalFailure()) return;
    EXPECT_EQ(menuState().value("coins", -1), coins) << menuState();
    EXPECT_EQ(menuState().value("missionsUnlocked", 0), 16) << menuState();
    SceneManager::get().removeSceneLoadedListener(listener);
    SceneManager::get().removeSceneLoadedListener(starting);
}

}  // namespace
}  // namespace vantage::app
