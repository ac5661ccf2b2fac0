/*
 * Loads the scene "Ingame2", feeds it key, mouse and finger events and checks that the sniper
 * rifle scopes, fires and settles again. Events go through Input and act during the frames run
 * after them; results are read from the rifle, the level controller and the look script. Pointer
 * events are aimed at the centres of the controls as laid out on the canvas. SetUp resets the
 * static state before it loads the scene, and the first test calls it again between input
 * combinations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Upgradepage.h"
#include "game/level/UIcontrol.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The shipped level 2 with its heads-up controls, pressed as a player does:
// keys, the mouse on the buttons and the slider, a finger on the buttons.
class ScopeAndFire : public ::testing::Test {
public:
    // The statics outlive a scene, so they are reset before the load. The rifle pointer is fetched
    // after it, so a second call does not keep the former scene's rifle.
    void SetUp() override {
        Input::get().setScreenSize(1920, 1080);
        Upgradepage::Initializedata();
        UIcontrol::Levelselected = 2;
        UIcontrol::Enablezoom = false;
        UIcontrol::Enableshoot = false;
        Upgradepage::Gunindexvalue = 0;
        genericShooter::isreloading = false;
        genericShooter::nextField = 60;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene("Ingame2")), "");
        engine.runFrames(90, kFrame);  // the rifle is drawn and ready
        rifle = genericShooter::myScript.get();
        // scoped() dereferences both pointers without a check of its own.
        ASSERT_TRUE(rifle && rifle->Cam);
    }

    // The canvas is updated first so that the rectangle is current. A missing control records a
    // failure and gives (0, 0) instead of dereferencing null.
    Vec2 centreOf(const std::string& path) {
        Canvas::updateAll();
        GameObject* g = engine.world().find("Canvas/Allcontrols/" + path);
        auto* r = g ? g->getComponent<RectTransform>() : nullptr;
        EXPECT_TRUE(r) << path;
        return r ? r->screenCenter() : Vec2(0.0f);
    }

    // At least one frame follows by default, so a press and its release posted in turn fall in
    // different frames.
    void post(InputEvent e, int frames = 1) {
        Input::get().post(e);
        engine.runFrames(frames, kFrame);
    }

    // Both signs are needed: a view more than 10 degrees narrower than normal (below 50 if normal
    // is 60) and a visible overlay. A missing controller or overlay counts as not scoped.
    bool scoped() const {
        const Image* overlay = UIcontrol::Obj ? UIcontrol::Obj->Sniperscope.get() : nullptr;
        return rifle->Cam->fieldOfView < rifle->normalFOV - 10 && overlay && overlay->enabled();
    }

    Engine engine;
    genericShooter* rifle = nullptr;
};

TEST_F(ScopeAndFire, EveryWayToScopeAndFireShootsWhileScoped) {
    using Step = std::function<void(ScopeAndFire&)>;
    const Step holdZ = [](ScopeAndFire& t) { t.post(InputEvent::keyDown(Key::Z)); };
    // The button is released at once, yet the view must still be scoped 90 frames later: a click
    // latches the zoom, while Z is kept down.
    const Step clickZoom = [](ScopeAndFire& t) {
        const Vec2 at = t.centreOf("Zoom");
        t.post(InputEvent::mouseDown(0, at));
        t.post(InputEvent::mouseUp(0, at));
    };
    const Step tapZoom = [](ScopeAndFire& t) {
        const Vec2 at = t.centreOf("Zoom");
        t.post(InputEvent::fingerDown(3, at));
        t.post(InputEvent::fingerUp(3, at));
    };
    // The handle is dragged in ten moves of 25 pixels, one frame each, and released at the last
    // position, 250 pixels from the start.
    const Step slideUp = [](ScopeAndFire& t) {
        const Vec2 at = t.centreOf("ZoomSlider/Handle Slide Area/Handle");
        t.post(InputEvent::mouseDown(0, at));
        for (int i = 1; i <= 10; ++i)
            t.post(InputEvent::mouseMove(at + Vec2(0, 25.0f * float(i))));
        t.post(InputEvent::mouseUp(0, at + Vec2(0, 250)));
    };
    const Step holdF = [](ScopeAndFire& t) { t.post(InputEvent::keyDown(Key::F)); };
    // No release is posted here or in the other fire steps; the focusLost event at the end of the
    // loop lets go.
    const Step clickFire = [](ScopeAndFire& t) {
        t.post(InputEvent::mouseDown(0, t.centreOf("Fire")));
    };
    const Step touchFire = [](ScopeAndFire& t) {
        t.post(InputEvent::fingerDown(4, t.centreOf("Fire")));
    };
    struct Way {
        const char* name;
        Step scope, fire;
    } ways[] = {
        {"Z and F held on the keyboard", holdZ, holdF},
        {"ZOOM clicked, FIRE held with the mouse", clickZoom, clickFire},
        {"ZOOM clicked, F held", clickZoom, holdF},
        {"Z held, FIRE held with the mouse", holdZ, clickFire},
        {"ZOOM tapped, FIRE held with a finger", tapZoom, touchFire},
        {"zoom slider pushed up, FIRE held with the mouse", slideUp, clickFire},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // The framework has already run SetUp for the first entry; the later ones need a fresh
        // scene.
        if (&way != ways) SetUp();
        way.scope(*this);
        engine.runFrames(90, kFrame);
        ASSERT_TRUE(scoped()) << "field of view " << rifle->Cam->fieldOfView;
        const int before = rifle->currentammo;
        way.fire(*this);
        engine.runFrames(10, kFrame);
        // Fire was held for ten frames, about 0.17 s, which must still cost only one round.
        EXPECT_EQ(rifle->currentammo, before - 1);
        EXPECT_TRUE(scoped()) << "the shot dropped the scope";
        Input::get().post(InputEvent::focusLost());  // lets go of every key and button
        engine.frame(kFrame);
    }
}

// Through the scope a shot lights the rim, not the reticle, and kicks the view,
// which springs back to where it was aimed; from the hip the muzzle flashes.
// Every shot leaves a tracer.
TEST_F(ScopeAndFire, ShotFlashesWhereItShouldAndTheKickSettles) {
    auto* look = CameraControllesAssaults::myScript.get();
    auto* firer = rifle->rayfirer->getComponent<raycastfire>();
    GameObject* rim = UIcontrol::Obj->Scopeflashobj.get();
    ASSERT_TRUE(look && firer && rim && rifle->muzzle);
    // Pooled tracers stay in the list when inactive, so only active ones are counted; empty
    // entries are skipped.
    auto tracers = [&] {
        int n = 0;
        for (const auto& t : firer->Alltracers)
            n += t && t->activeSelf();
        return n;
    };
    auto pitch = [&] { return look->transform().eulerAngles().x; };

    post(InputEvent::keyDown(Key::Z), 90);
    ASSERT_TRUE(scoped());
    const float aimed = pitch();
    post(InputEvent::keyDown(Key::F));
    // The flashes are brief, so they are looked at only a few frames after the shot.
    post(InputEvent::keyUp(Key::F), 3);
    EXPECT_TRUE(rim->activeSelf());
    EXPECT_FALSE(rifle->muzzle->activeSelf());
    EXPECT_EQ(tracers(), 1);
    EXPECT_GT(look->recoil(), 0.3f);
    // Euler angles wrap at 360, so the difference is folded into -180 to 180: from 1 to 359.5
    // gives -1.5, not 358.5. A negative change is upward.
    EXPECT_LT(std::remainder(pitch() - aimed, 360.0f), -0.3f) << "the view kicks up";
    engine.runFrames(60, kFrame);
    EXPECT_FALSE(rim->activeSelf());
    EXPECT_EQ(look->recoil(), 0.0f);
    EXPECT_NEAR(std::remainder(pitch() - aimed, 360.0f), 0.0f, 0.03f) << "back on the aim";

    // Two seconds let the view widen again and the rifle get ready for the shot from the hip.
    post(InputEvent::keyUp(Key::Z), 120);
    ASSERT_FALSE(scoped());
    post(InputEvent::keyDown(Key::F));
    post(InputEvent::keyUp(Key::F));
    EXPECT_TRUE(rifle->muzzle->activeSelf());
    EXPECT_FALSE(rim->activeSelf());
    EXPECT_GE(tracers(), 1);
}

}  // namespace
}  // namespace vantage::game
