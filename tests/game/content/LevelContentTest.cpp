/*
 * Checks the authored content of the two level scenes: set-ups, enemy routes, per-level tables,
 * interface layout, control bindings, cameras, effect pools and the scope picture. The fixture
 * selects a level and loads the scene into its own engine before each test, and the tests then
 * look objects up by path or by component type. Layout tests must first show the hidden panels and
 * refresh the canvases, because they step no frames. Only the effect pool and scope tests let the
 * game run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/level/DestroyAfter.h"
#include "game/level/Disableit.h"
#include "game/level/Levelshandler.h"
#include "game/level/Setplayerposition.h"
#include "game/level/UIcontrol.h"
#include "game/player/playercontroller.h"
#include "game/weapons/Poolmanager.h"
#include "game/weapons/genericShooter.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// Both scenes carry set-ups for all 15 levels, including those that are played in the other scene.
constexpr int kLevels = 15;
// The pixel limits in the layout tests, such as the 120 minimum for a control, are meant for this
// screen size.
constexpr float kWidth = 1920, kHeight = 1080;

// Each level scene, loaded at the reference resolution with its first level.
class LevelContentTest : public ::testing::TestWithParam<const char*> {
protected:
    // The screen size and the level are set before the load. A scene that fails to load is a fatal
    // failure here, so the test body is then skipped.
    void SetUp() override {
        Input::get().setScreenSize(int(kWidth), int(kHeight));
        UIcontrol::Levelselected = std::string(GetParam()) == "Ingame1" ? 1 : 4;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(GetParam())), "");
    }

    static GameObject* find(const std::string& path) {
        return Engine::current().world().find(path, true);
    }

    // Finds the one component of type T, counting derived types too. A wrong count is recorded
    // without stopping the test: with none the result is null, with several it is the last one
    // found, so callers check the pointer themselves.
    template <typename T>
    static T* only() {
        T* found = nullptr;
        int count = 0;
        for (Component* c : Engine::current().world().components())
            if (auto* t = dynamic_cast<T*>(c)) {
                found = t;
                ++count;
            }
        EXPECT_EQ(count, 1) << "one per level scene";
        return found;
    }

    // Screen rectangles of every element after a layout with every panel shown.
    static Rect layoutRect(const std::string& path) {
        GameObject* g = find(path);
        // A fatal assertion cannot be used in a function that returns a value, so a missing
        // element is recorded as a failure and an empty rectangle lets the remaining checks run.
        if (!g || !g->getComponent<RectTransform>()) {
            ADD_FAILURE() << "no interface element " << path;
            return {};
        }
        return g->getComponent<RectTransform>()->screenRect();
    }

    // Call this before reading rectangles: no frame runs in the layout tests, so updateAll has to
    // bring the layout up to date after the panels are switched on. A panel the scene lacks is
    // passed over.
    static void showEveryPanel() {
        for (const char* p : {"Canvas/Levelcompleteset", "Canvas/Pauseset", "Canvas/Resumepageset",
                              "Canvas/Headshot", "Canvas/Causetext"})
            if (GameObject* g = find(p)) g->setActive(true);
        Canvas::updateAll();
    }

    Engine engine;
};

TEST_P(LevelContentTest, EveryLevelHasASetUpWithItsOwnVantagePoint) {
    auto* handler = only<Levelshandler>();
    ASSERT_TRUE(handler);
    ASSERT_EQ(handler->Alllevels.size(), size_t(kLevels));
    int active = 0;
    for (size_t i = 0; i < handler->Alllevels.size(); ++i) {
        GameObject* setup = handler->Alllevels[i].get();
        ASSERT_TRUE(setup) << "set-up " << i;
        // Names count from 1 and the list from 0, so entry 0 is "Level1" and entry 14 is
        // "Level15".
        EXPECT_EQ(setup->name(), "Level" + std::to_string(i + 1));
        active += setup->activeSelf() ? 1 : 0;
        // The set-ups that are not selected are switched off, so the search has to take in
        // inactive objects.
        auto markers = setup->getComponentsInChildren<Setplayerposition>(true);
        ASSERT_EQ(markers.size(), 1u) << setup->name();
        // A rooftop 20-40 m above the street.
        const Vec3 at = markers[0]->gameObject().transform().position();
        EXPECT_GE(at.y, 20.0f) << setup->name();
        EXPECT_LE(at.y, 40.0f) << setup->name();
    }
    EXPECT_EQ(active, 1) << "only the selected level's set-up is on";
    // Together with the count of one, this proves that the active set-up is the selected one:
    // level 4 is entry 3.
    EXPECT_TRUE(handler->Alllevels[size_t(UIcontrol::Levelselected - 1)]->activeSelf());
}

// Every "Paths" group under `root`, the set-up's own and its population's.
void collectPaths(Transform& root, std::vector<Transform*>& out) {
    // The search goes on below a group it has found, so a group nested in another is listed as
    // well, after the outer one.
    for (Transform* c : root.children()) {
        if (c->gameObject().name() == "Paths") out.push_back(c);
        collectPaths(*c, out);
    }
}

// Measures each route point from the set-up's "Playerposition" marker, the place the player shoots
// from.
TEST_P(LevelContentTest, RoutesOfThisScenesLevelsLieWithinRifleRange) {
    auto* handler = only<Levelshandler>();
    ASSERT_TRUE(handler);
    int routes = 0;
    for (int level = 1; level <= kLevels; ++level) {
        // Only the levels played in this scene carry routes.
        if (GetParam() != std::string(Levelshandler::sceneOf(level))) continue;
        GameObject* setup = handler->Alllevels[size_t(level - 1)].get();
        GameObject* marker = setup->child("Playerposition");
        ASSERT_TRUE(marker) << setup->name();
        const Vec3 eye = marker->transform().position();
        std::vector<Transform*> groups;
        collectPaths(setup->transform(), groups);
        ASSERT_FALSE(groups.empty()) << setup->name();
        for (Transform* group : groups)
            for (Transform* path : group->children()) {
                ++routes;
                ASSERT_FALSE(path->children().empty()) << path->gameObject().path();
                for (Transform* point : path->children()) {
                    // The distance is a straight line in space, so the height of the roof counts:
                    // from 30 m up, a point 60 m away along the ground is about 67 m off.
                    const float d = glm::length(point->position() - eye);
                    EXPECT_GE(d, 40.0f) << point->gameObject().path();
                    EXPECT_LE(d, 150.0f) << point->gameObject().path();
                }
            }
    }
    // The total is taken over the levels of this scene together, so a scene name that matches no
    // level fails here instead of passing with nothing checked.
    EXPECT_GE(routes, 7);
}

TEST_P(LevelContentTest, LevelTablesCoverEveryLevelAndGrow) {
    auto* ui = only<UIcontrol>();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->Levelobjectives.size(), size_t(kLevels));
    EXPECT_EQ(ui->AllLevelCausetexts.size(), size_t(kLevels));
    EXPECT_EQ(ui->LevelHealthvalues.size(), size_t(kLevels));
    ASSERT_EQ(ui->Timervalues.size(), size_t(kLevels));
    // Rewards are the exception among these tables: level 1 reads entry 1, so 15 levels need 16
    // entries, and entry 0 is not checked here.
    ASSERT_EQ(ui->LevelRewardvalues.size(), size_t(kLevels + 1)) << "indexed by level number";
    for (int i = 0; i < kLevels; ++i) {
        EXPECT_FALSE(ui->Levelobjectives[size_t(i)].empty()) << i;
        EXPECT_FALSE(ui->AllLevelCausetexts[size_t(i)].empty()) << i;
        EXPECT_GE(ui->Timervalues[size_t(i)], 90) << i;
        EXPECT_LE(ui->Timervalues[size_t(i)], 240) << i;
        EXPECT_GT(ui->LevelRewardvalues[size_t(i) + 1], 0) << i;
        if (i > 0) {
            // Times may stay the same from one level to the next, while rewards must rise at every
            // step. For i = 1 the rewards compared are entries 2 and 1, those of levels 2 and 1.
            EXPECT_GE(ui->Timervalues[size_t(i)], ui->Timervalues[size_t(i) - 1]) << i;
            EXPECT_GT(ui->LevelRewardvalues[size_t(i) + 1], ui->LevelRewardvalues[size_t(i)]);
        }
    }
    EXPECT_EQ(ui->Othersoundclips.size(), 7u);
    for (const auto& clip : ui->Othersoundclips)
        EXPECT_TRUE(clip);
    EXPECT_FALSE(ui->RandomLoadingtexts.empty());
}

// The screen a control belongs to: the part of its path before the second
// "/" from the seventh character on, or the pop-up it is on.
std::string screenOf(const std::string& path) {
    // "Canvas/Allcontrols/Fire" gives "Canvas/Allcontrols", as the search starts just past
    // "Canvas/". Under the pop-up prefix one more name is kept, so each pop-up counts as a
    // separate screen. A path with no further "/" is returned whole.
    static const std::string popups = "LevelPopups/Canvas/";
    if (path.rfind(popups, 0) == 0) return path.substr(0, path.find('/', popups.size()));
    return path.substr(0, path.find('/', 7));
}

// Collects the rectangles of the controls, checks their size, then compares those that share a
// screen pair by pair.
TEST_P(LevelContentTest, EveryControlIsLargeEnoughAndNoneOverlap) {
    showEveryPanel();
    std::vector<std::pair<std::string, Rect>> controls;
    for (Component* c : engine.world().components()) {
        // The joystick is recognised by its type name, the others by class. An object with two of
        // these components enters the list twice and would then be reported as overlapping itself.
        const bool control = dynamic_cast<Button*>(c) || dynamic_cast<Slider*>(c) ||
                             dynamic_cast<EventTrigger*>(c) || c->typeName() == "Virtualjoystick";
        if (!control) continue;
        auto* rt = c->gameObject().getComponent<RectTransform>();
        ASSERT_TRUE(rt) << c->gameObject().path();
        const Rect r = rt->screenRect();
        // The shorter side decides, so a 300 by 100 button fails. This runs before hidden views
        // are sorted out, so their controls must be large enough too.
        EXPECT_GE(std::min(r.width, r.height), 120.0f) << c->gameObject().path();
        // A pop-up is a screen of its own; of its views, the one it opens with
        // counts (the others replace it).
        bool alternative = false;
        // Climbs from the control towards the root and marks it when something on the way is
        // switched off. The climb stops at the pop-up itself, two levels below "LevelPopups",
        // before its own state is looked at: a closed pop-up still counts, but a view switched off
        // inside it does not.
        for (Transform* t = &c->gameObject().transform(); t->parent(); t = t->parent()) {
            Transform* up = t->parent();
            if (up->parent() && up->parent()->gameObject().name() == "LevelPopups") break;
            if (!t->gameObject().activeSelf()) alternative = true;
        }
        if (!alternative) controls.emplace_back(c->gameObject().path(), r);
    }
    // Keeps the overlap check from passing merely because few controls were found.
    EXPECT_GE(controls.size(), 13u);
    // Controls of the same screen never cover each other.
    auto overlap = [](const Rect& a, const Rect& b) {
        // The comparisons are strict, so controls that only touch do not overlap: one spanning x 0
        // to 100 and one starting at x 100 pass.
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
               b.y < a.y + a.height;
    };
    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const auto& [a, ra] = controls[i];
            const auto& [b, rb] = controls[j];
            if (screenOf(a) != screenOf(b)) continue;
            EXPECT_FALSE(overlap(ra, rb)) << a << " and " << b;
        }
}

// Positions are compared as fractions of the screen or relative to another control, so small
// shifts in the design pass while a control in the wrong corner fails.
TEST_P(LevelContentTest, HeadsUpLayoutFollowsTheDesign) {
    showEveryPanel();
    auto centre = [](const Rect& r) { return Vec2(r.x + r.width / 2, r.y + r.height / 2); };
    const Rect joystick = layoutRect("Canvas/Allcontrols/Joystick");
    const Rect fire = layoutRect("Canvas/Allcontrols/Fire");
    const Rect zoom = layoutRect("Canvas/Allcontrols/Zoom");
    const Rect crouch = layoutRect("Canvas/Allcontrols/Crouch");
    const Rect jump = layoutRect("Canvas/Allcontrols/Jump");
    const Rect slider = layoutRect("Canvas/Allcontrols/ZoomSlider");
    const Rect pause = layoutRect("Canvas/Allcontrols/Pause");
    const Rect map = layoutRect("Canvas/Allcontrols/Minimap");
    const Rect health = layoutRect("Canvas/Allcontrols/HealthBar");
    const Rect timer = layoutRect("Canvas/Allcontrols/TimerCard");
    const Rect kills = layoutRect("Canvas/Allcontrols/KillsCard");
    // Screen y grows upwards.
    EXPECT_LT(centre(joystick).x, kWidth / 3);
    // Rectangles start at their lower left corner, so y plus height is the top edge. The
    // joystick's centre must lie within the lower left 640 by 360 pixels.
    EXPECT_LT(centre(joystick).y, kHeight / 3);
    EXPECT_GT(centre(fire).x, kWidth * 2 / 3);
    EXPECT_LT(centre(fire).y, kHeight / 3);
    EXPECT_GE(fire.width, 200.0f) << "the fire button is the large one";
    EXPECT_GE(zoom.y, fire.y + fire.height) << "zoom toggle above fire";
    // The zoom toggle's centre may be off by half the fire button's width at most, so it stays
    // above the button.
    EXPECT_NEAR(centre(zoom).x, centre(fire).x, fire.width / 2);
    for (const Rect& beside : {crouch, jump}) {
        // Crouch and jump must end before the fire button's left edge and begin less than 250
        // pixels from it, within the thumb's reach.
        EXPECT_LE(beside.x + beside.width, fire.x);
        EXPECT_GT(beside.x, fire.x - 250);
        EXPECT_LT(centre(beside).y, kHeight / 2);
    }
    EXPECT_GT(slider.x + slider.width, kWidth - 80) << "along the right edge";
    EXPECT_GT(slider.height, 2 * slider.width) << "vertical";
    EXPECT_LT(centre(pause).x, kWidth / 6);
    EXPECT_GT(centre(pause).y, kHeight * 5 / 6);
    EXPECT_LE(map.y + map.height, pause.y) << "mini-map under pause";
    EXPECT_LT(std::abs(map.x - pause.x), 1.0f);
    EXPECT_LT(centre(health).x, kWidth / 3);
    EXPECT_GT(centre(health).y, kHeight * 5 / 6);
    EXPECT_NEAR(centre(timer).x, kWidth / 2, 1.0f);
    EXPECT_GT(centre(timer).y, kHeight * 5 / 6);
    EXPECT_GT(centre(kills).x, kWidth * 5 / 6);
    EXPECT_GT(centre(kills).y, kHeight * 5 / 6);
    for (const char* centred : {"Canvas/Headshot", "Canvas/Causetext", "Canvas/Crosshair"}) {
        const Rect r = layoutRect(centred);
        EXPECT_NEAR(centre(r).x, kWidth / 2, 1.0f) << centred;
        // Centred elements must sit on the middle line across, but may move 270 pixels up or down,
        // from y 270 to 810.
        EXPECT_NEAR(centre(r).y, kHeight / 2, kHeight / 4) << centred;
    }
}

// A bound call must reach a registered operation on a component its target has.
void expectBindingReachesAnOperation(const PersistentCall& call, const std::string& from) {
    GameObject* target = call.target.get();
    ASSERT_TRUE(target) << from << ": no target";
    ASSERT_FALSE(call.operation.empty()) << from;
    bool found = false;
    for (const auto& c : target->components()) {
        // A call that names no component may be answered by any component on the target; otherwise
        // only those with that type name are asked. One match is enough.
        if (!call.component.empty() && c->typeName() != call.component) continue;
        found = found || c->type().findOperation(call.operation) != nullptr;
    }
    EXPECT_TRUE(found) << from << ": " << target->path() << " has no operation " << call.component
                       << "." << call.operation;
}

TEST_P(LevelContentTest, EveryControlIsBoundToAnExistingOperation) {
    // Operation names are gathered from the whole scene whatever their target is, so the list at
    // the end shows that some control calls each handler, not which one.
    std::vector<std::string> operations;
    for (Component* c : engine.world().components()) {
        const std::string from = c->gameObject().path();
        std::vector<const UiEvent*> events;
        if (auto* b = dynamic_cast<Button*>(c)) events.push_back(&b->onClick);
        if (auto* s = dynamic_cast<Slider*>(c)) events.push_back(&s->onValueChanged);
        if (auto* t = dynamic_cast<EventTrigger*>(c))
            for (const auto& e : t->triggers)
                events.push_back(&e.callback);
        for (const UiEvent* e : events) {
            EXPECT_FALSE(e->calls.empty()) << from << " does nothing";
            for (const auto& call : e->calls) {
                // A fatal check inside the helper leaves only the helper, so the remaining calls
                // are still examined.
                expectBindingReachesAnOperation(call, from);
                operations.push_back(call.operation);
            }
        }
    }
    // Every on-screen handler of the level controller is reachable from a control.
    for (const char* op :
         {"Shootnow", "Stopshootnow", "CheckZoomstatus", "CheckZoomSlidervalue",
          "CheckCrouchStatus", "CheckJumpfunc", "DisableJumpe", "Showpauseset", "Hidepauseset",
          "Gotohomenow", "Watchvideobuttonclicked", "WatchvideGetReward", "CheckSlidervaluefunc"})
        EXPECT_NE(std::find(operations.begin(), operations.end(), op), operations.end()) << op;
}

// The layers must be split so that a gun is drawn by the weapon camera alone and the map markers
// stay out of the main view.
TEST_P(LevelContentTest, CamerasSplitTheWorldTheWeaponAndTheMap) {
    auto* player = only<playercontroller>();
    ASSERT_TRUE(player);
    GameObject* body = &player->gameObject();
    auto* main = body->child("CameraRig/MainCamera")->getComponent<Camera>();
    auto* weapon = body->child("CameraRig/MainCamera/WeaponCamera")->getComponent<Camera>();
    auto* map = player->MapCamera->getComponent<Camera>();
    ASSERT_TRUE(main && weapon && map);
    ASSERT_FALSE(player->Allguns.empty());
    // Every rifle index has its damage and its scope picture.
    EXPECT_EQ(player->Allguns.size(), player->WeaponDamagevalues.size());
    // Scope pictures and damage values go by the same index as the rifles, so adding a gun means
    // extending both lists.
    auto* ui = only<UIcontrol>();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->Allsniperscopes.size(), player->Allguns.size());
    // Every sniper rifle looks through a reticle of its own.
    std::vector<size_t> snipers;
    // A gun counts as a sniper rifle if it carries a genericShooter. The loop stops at the shorter
    // list because the size checks above do not end the test.
    for (size_t i = 0; i < player->Allguns.size() && i < ui->Allsniperscopes.size(); ++i)
        if (player->Allguns[i] && player->Allguns[i]->getComponent<genericShooter>())
            snipers.push_back(i);
    EXPECT_GE(snipers.size(), 5u);
    for (size_t a = 0; a < snipers.size(); ++a)
        for (size_t b = a + 1; b < snipers.size(); ++b)
            EXPECT_NE(ui->Allsniperscopes[snipers[a]], ui->Allsniperscopes[snipers[b]])
                << snipers[a] << " and " << snipers[b];
    for (const auto& gun : player->Allguns) {
        ASSERT_TRUE(gun);
        const int layer = gun->layer();
        EXPECT_TRUE(weapon->drawsLayer(layer)) << gun->name();
        EXPECT_FALSE(main->drawsLayer(layer)) << gun->name() << " would be drawn twice";
        EXPECT_FALSE(map->drawsLayer(layer)) << gun->name();
    }
    // Clearing depth alone keeps the main camera's picture behind the gun, and the higher depth
    // value places the weapon camera after the main one.
    EXPECT_EQ(weapon->clearFlags, CameraClearFlags::Depth);
    EXPECT_GT(weapon->depth, main->depth);
    EXPECT_TRUE(map->drawsLayer(player->Mapset->layer()));
    EXPECT_FALSE(main->drawsLayer(player->Mapset->layer()));
    auto* view = find("Canvas/Allcontrols/Minimap/MapView")->getComponent<RawImage>();
    ASSERT_TRUE(view && map->targetTexture);
    // The picture refers to its texture by name, so renaming the map camera's target without the
    // picture would break the mini-map.
    EXPECT_EQ(view->renderTexture, map->targetTexture->name);
    EXPECT_FALSE(player->Finalset->activeSelf());
}

TEST_P(LevelContentTest, PooledEffectsSwitchThemselvesOff) {
    auto* pools = only<Poolmanager>();
    ASSERT_TRUE(pools);
    using Take = GameObject* (Poolmanager::*)();
    // Pointers to the pool's getters, so one loop can take an object from each; a new pool has to
    // be added here to be covered.
    const Take takes[] = {&Poolmanager::Getriflebulletobj,  &Poolmanager::GetShotgunbulletobj,
                          &Poolmanager::GetSmgbulletobj,    &Poolmanager::GetSniperbulletobj,
                          &Poolmanager::GetMuzzleeffectobj, &Poolmanager::GetHiteffectobj,
                          &Poolmanager::GetGrande1obj,      &Poolmanager::GetGrande2obj,
                          &Poolmanager::GetExplosion1obj,   &Poolmanager::GetExplosion2obj};
    // The references are checked again after the run, because a pooled effect must switch itself
    // off and not vanish.
    std::vector<Ref<GameObject>> taken;
    for (Take take : takes) {
        GameObject* g = (pools->*take)();
        ASSERT_TRUE(g);
        g->setActive(true);
        taken.emplace_back(g);
    }
    // That is 360 frames or six seconds, the longest an effect may stay on. One that never
    // switches off would keep its slot for good.
    engine.runFrames(6 * 60, 1 / 60.0f);
    for (const auto& g : taken) {
        ASSERT_TRUE(g);
        EXPECT_FALSE(g->activeSelf()) << g->name() << " never frees its pool slot";
    }
}

// Holding the zoom key brings up the scope picture over the whole screen.
TEST_P(LevelContentTest, ScopingInShowsTheScopePicture) {
    UIcontrol* ui = UIcontrol::Obj.get();
    ASSERT_NE(ui, nullptr);
    Image* scope = ui->Sniperscope.get();
    ASSERT_NE(scope, nullptr);
    engine.runFrames(5);
    EXPECT_FALSE(scope->isActiveAndEnabled());
    // Setting this flag takes the place of the key. It is static and outlives the engine, so
    // clearing it further down also leaves it off for the next test.
    UIcontrol::Enablezoom = true;
    // The picture need not appear at once; ninety frames leave time for the change, and the same
    // is allowed for going back.
    engine.runFrames(90);
    EXPECT_TRUE(scope->isActiveAndEnabled()) << "the scope picture never shows";
    const Rect r = scope->getComponent<RectTransform>()->screenRect();
    // The picture may reach beyond the screen, but no edge may fall short of it.
    EXPECT_LE(r.x, 0.0f);
    EXPECT_GE(r.x + r.width, kWidth);
    EXPECT_LE(r.y, 0.0f);
    EXPECT_GE(r.y + r.height, kHeight);
    UIcontrol::Enablezoom = false;
    engine.runFrames(90);
    EXPECT_FALSE(scope->isActiveAndEnabled());
    // It goes with the controls when the replay or an end panel hides them.
    GameObject* controls = ui->Allcontrols.get();
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(scope->transform().isChildOf(controls->transform()));
}

// Each test runs once per scene, with the scene's name as its suffix, so names must hold only
// letters, digits and underscores. A scene added here also needs its level in SetUp, which gives
// level 4 to any scene but "Ingame1".
INSTANTIATE_TEST_SUITE_P(Scenes, LevelContentTest, ::testing::Values("Ingame1", "Ingame2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vantage::game
