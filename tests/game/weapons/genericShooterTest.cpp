/*
 * Builds a sniper rifle in code and checks its fire rate, reloads, casing pool and zoom. The
 * static flags of UIcontrol act as trigger and zoom button; the shooter sends "fire" to its
 * rayfirer, where ShotCounter notes the time. Simulated time moves in fixed steps of 1/60 s, so
 * durations are compared to within a frame or two. SetUp returns only after the ready clip has
 * ended, since the rifle does not reload before that. It starts with 20 rounds loaded and 200 in
 * reserve.
 */
#include "game/weapons/genericShooter.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ClipState.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/data/Prefab.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/level/UIcontrol.h"
#include "game/weapons/weaponSway.h"
#include "tests/game/weapons/ShotCounter.h"

namespace vantage::game {

// Ties the name "fire" to the method; without it the shooter's notification would not reach the
// counter.
VANTAGE_REGISTER(ShotCounter, [](auto& t) { t.op("fire", &ShotCounter::fire); })

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The expected waits are computed from these lengths, so a clip and its test change together.
constexpr float kFireClip = 0.3f;
constexpr float kReloadClip = 2.0f;

// A mono clip at 8000 samples a second with a constant level: 0.1 s makes 800 samples. The tests
// depend only on how long it plays.
std::shared_ptr<AudioClip> tone(const char* name, float seconds) {
    return AudioClip::create(name, 1, 8000, std::vector<float>(size_t(8000 * seconds), 0.1f));
}

// The clip has no curves; its name and length are enough for the timing.
std::shared_ptr<AnimationClip> clip(const char* name, float length) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    return c;
}

// A rifle with its clip player, sounds, firing point, magazine and one model
// part, in a level whose controller has the scope overlay.
class GenericShooterTest : public ::testing::Test {
protected:
    void SetUp() override {
        genericShooter::isreloading = false;
        genericShooter::nextField = 60;
        UIcontrol::Enableshoot = false;
        UIcontrol::Enablezoom = false;
        GameObject* levelObj = GameObject::create("Level");
        level = levelObj->addComponent<UIcontrol>();
        scope = GameObject::create("Scope", &levelObj->transform())->addComponent<Image>();
        level->Sniperscope = scope;

        GameObject* camObj = GameObject::create("MainCamera");
        Camera* cam = camObj->addComponent<Camera>();
        rifleObj = GameObject::create("Sniper", &camObj->transform());
        clips = rifleObj->addComponent<ClipPlayer>();
        // Automatic play is off so that the rifle script alone decides which clip runs.
        clips->playAutomatically = false;
        clips->clips = {clip("fire", kFireClip), clip("reload", kReloadClip), clip("ready", 0.5f)};
        rifleObj->addComponent<weaponSway>()->myCamera = camObj;
        rifle = rifleObj->addComponent<genericShooter>();
        rifle->Cam = cam;
        rifle->fireAnim = "fire";
        rifle->reloadAnim = "reload";
        rifle->readyAnim = "ready";
        // The delay is longer than the 0.3 s fire clip.
        rifle->DelayForShoot = 0.5f;
        rifle->myAudioSource = rifleObj->addComponent<AudioSource>();
        rifle->fireAudioSource = rifleObj->addComponent<AudioSource>();
        rifle->emptySound = tone("empty_click", 0.1f);
        rifle->reloadSound = tone("reload", kReloadClip);
        GameObject* firer = GameObject::create("Firepoint", &rifleObj->transform());
        shots = firer->addComponent<ShotCounter>();
        rifle->rayfirer = firer;
        magazine = GameObject::create("Magazine", &rifleObj->transform());
        rifle->clipShell = magazine;
        model = GameObject::create("Body", &rifleObj->transform())->addComponent<MeshRenderer>();
        // The parts listed here are the ones the scope hides.
        rifle->GunMesh = {Ref<GameObject>(&model->gameObject())};
        GameObject* ejector = GameObject::create("ShellPos", &rifleObj->transform());
        rifle->shellPos = ejector;
        rifle->shell = std::make_shared<Prefab>();
        rifle->shell->name = "Casing";
        rifle->shell->root = Json::parse(
            R"({"name": "Casing", "components": [{"type": "Rigidbody", "mass": 1},
                {"type": "SphereCollider", "radius": 0.01}]})");
        // The ready clip plays first; nothing reloads before it ends.
        engine.frame(kFrame);
        runUntil([&] { return !clips->isPlaying(); });
    }
    void TearDown() override {
        UIcontrol::Enableshoot = false;
        UIcontrol::Enablezoom = false;
        genericShooter::isreloading = false;
    }

    // Adding a half rounds to the nearest frame, so 1.6 s is 96 frames even if the division falls
    // just below that.
    void runSeconds(float s) { engine.runFrames(int(s / kFrame + 0.5f), kFrame); }
    // Runs frames until `done` holds; the seconds it took, or -1.
    float runUntil(const std::function<bool()>& done, float limit = 10) {
        // The condition is tested before a frame is run, so one that already holds gives 0. The -1
        // on a timeout lies outside the tolerances the callers allow.
        for (float t = 0; t < limit; t += kFrame) {
            if (done()) return t;
            engine.frame(kFrame);
        }
        return -1;
    }
    // The release is only posted, so it takes effect in the next frame the caller runs. This is a
    // raw mouse press and leaves Enableshoot alone.
    void press() {
        Input::get().post(InputEvent::mouseDown(0, {10, 10}));
        engine.frame(kFrame);
        Input::get().post(InputEvent::mouseUp(0, {10, 10}));
    }

    Engine engine;
    UIcontrol* level = nullptr;
    Image* scope = nullptr;
    GameObject* rifleObj = nullptr;
    ClipPlayer* clips = nullptr;
    genericShooter* rifle = nullptr;
    ShotCounter* shots = nullptr;
    GameObject* magazine = nullptr;
    MeshRenderer* model = nullptr;
};

TEST_F(GenericShooterTest, HeldFireShootsAtTheFireRate) {
    UIcontrol::Enableshoot = true;
    runSeconds(1.6f);
    // With a delay of 0.5 s, shots fall at about 0, 0.5, 1.0 and 1.5 s.
    ASSERT_EQ(shots->times.size(), 4u);
    for (size_t i = 1; i < shots->times.size(); ++i)
        EXPECT_NEAR(shots->times[i] - shots->times[i - 1], 0.5, kFrame + 1e-4);
    // After a pause longer than the delay the next shot is immediate.
    UIcontrol::Enableshoot = false;
    runSeconds(0.8f);
    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    EXPECT_EQ(shots->times.size(), 5u);
    // Five of the 20 rounds are gone.
    EXPECT_EQ(rifle->currentammo, 15);
}

TEST_F(GenericShooterTest, LastCartridgeReloadsOnceTheFireClipEnds) {
    // One round left makes the next shot the one that triggers the reload.
    rifle->currentammo = 1;
    UIcontrol::Enableshoot = true;
    engine.frame(kFrame);
    UIcontrol::Enableshoot = false;
    ASSERT_EQ(shots->times.size(), 1u);
    EXPECT_EQ(rifle->currentammo, 0);
    EXPECT_FALSE(genericShooter::isreloading);
    const float waited = runUntil([&] { return genericShooter::isreloading; });
    // The wait scales with playback speed: 0.3 s at speed 1, half that at speed 2.
    EXPECT_NEAR(waited, kFireClip / rifle->fireAnimSpeed, 2 * kFrame);
    // The rounds move at the start of the reload, not at its end: 20 out of the 200 in reserve
    // leave 180.
    EXPECT_EQ(rifle->currentammo, 20);
    EXPECT_EQ(rifle->ammo, 180);
    EXPECT_FALSE(rifle->canaim);
    // The reload lasts the clip's length; the magazine is out for the first half.
    runSeconds(kReloadClip * 0.25f);
    EXPECT_FALSE(magazine->activeSelf());
    EXPECT_TRUE(genericShooter::isreloading);
    // The three looks fall at 25, 60 and 105 percent of the clip, that is 0.5, 1.2 and 2.1 s:
    // magazine out, magazine back, reload over.
    runSeconds(kReloadClip * 0.35f);
    EXPECT_TRUE(magazine->activeSelf());
    runSeconds(kReloadClip * 0.45f);
    EXPECT_FALSE(genericShooter::isreloading);
    EXPECT_TRUE(rifle->canaim);
}

TEST_F(GenericShooterTest, ShortLastReloadShortensEveryLaterOne) {
    rifle->currentammo = 0;
    rifle->ammo = 5;
    engine.frame(kFrame);
    EXPECT_EQ(rifle->currentammo, 5);
    EXPECT_EQ(rifle->ammo, 0);
    // The reserve held only 5, and that figure stays as the size of a reload. The next one
    // therefore takes 5 from 50 and leaves 45, not 30.
    EXPECT_EQ(rifle->ammoToReload, 5);
    // The first reload has to end before the rifle is emptied again.
    runSeconds(kReloadClip + 0.1f);
    rifle->ammo = 50;
    rifle->currentammo = 0;
    engine.frame(kFrame);
    EXPECT_EQ(rifle->currentammo, 5);
    EXPECT_EQ(rifle->ammo, 45);
}

TEST_F(GenericShooterTest, EmptyRifleAndReserveAnswerEachPressWithTheEmptySound) {
    rifle->currentammo = 0;
    rifle->ammo = 0;
    // The held flag alone gives neither a shot nor a sound; the click answers mouse presses.
    UIcontrol::Enableshoot = true;
    runSeconds(0.5f);
    EXPECT_TRUE(shots->times.empty());
    EXPECT_FALSE(rifle->canfire);
    EXPECT_FALSE(rifle->myAudioSource->isPlaying());
    for (int i = 0; i < 2; ++i) {
        press();
        EXPECT_TRUE(rifle->myAudioSource->isPlaying()) << "press " << i;
        // 0.3 s outlasts the 0.1 s click, so the sound seen in the second round comes from the
        // second press.
        runSeconds(0.3f);
        EXPECT_FALSE(rifle->myAudioSource->isPlaying());
    }
    EXPECT_TRUE(shots->times.empty());
    EXPECT_FALSE(genericShooter::isreloading);
}

TEST_F(GenericShooterTest, ReloadCutOffEarlierResumesFromHalfWay) {
    genericShooter::isreloading = true;
    rifle->currentammo = 0;
    // The field holds the place in the reload clip as a fraction. onstart() resumes there, so 1 s
    // of the 2 s clip remains, while the magazine is refilled at once.
    rifle->frame = 0.5f;
    rifle->onstart();
    EXPECT_TRUE(clips->isPlaying("reload"));
    EXPECT_FLOAT_EQ(clips->state("reload")->normalizedTime(), 0.5f);
    EXPECT_EQ(rifle->currentammo, 20);
    const float lasted = runUntil([] { return !genericShooter::isreloading; });
    EXPECT_NEAR(lasted, kReloadClip * 0.5f, 2 * kFrame);
}

TEST_F(GenericShooterTest, TenCasingsInFlightLeaveTheEleventhShotWithout) {
    // The delay is little more than one frame (0.0167 s), so eleven shots pass in under a second,
    // before a casing has hidden itself.
    rifle->DelayForShoot = 0.02f;
    UIcontrol::Enableshoot = true;
    runUntil([&] { return shots->times.size() == 11; });
    UIcontrol::Enableshoot = false;
    // Leaves time for the casing of the last shot to come out.
    runSeconds(0.1f);
    ASSERT_EQ(rifle->Bulletshells.size(), 10u);
    for (const auto& casing : rifle->Bulletshells)
        EXPECT_TRUE(casing->activeSelf());
    // A casing that has hidden itself is the next one out, at the ejection point.
    GameObject* reused = rifle->Bulletshells[4].get();
    // An inactive casing counts as free. It is moved far off so that the distance check below
    // proves it was put back at the ejection point.
    reused->setActive(false);
    reused->transform().setPosition({50, 50, 50});
    rifle->fire();
    runSeconds(0.05f);
    EXPECT_EQ(rifle->Bulletshells.size(), 10u);
    EXPECT_TRUE(reused->activeSelf());
    // The casing is already flying by now, so it need only be within 1 m.
    EXPECT_LT(
        glm::distance(reused->transform().position(), rifle->shellPos->transform().position()),
        1.0f);

    // One destroyed by something else leaves the pool; a fresh one takes its place.
    engine.world().destroy(rifle->Bulletshells[7].get());
    rifle->fire();
    runSeconds(0.05f);
    ASSERT_EQ(rifle->Bulletshells.size(), 10u);
    for (const auto& casing : rifle->Bulletshells)
        EXPECT_TRUE(casing && casing->activeSelf());
}

TEST_F(GenericShooterTest, ScopeReplacesTheRifleExceptDuringAReload) {
    UIcontrol::Enablezoom = true;
    runSeconds(0.2f);
    EXPECT_FALSE(model->enabled());
    EXPECT_TRUE(scope->enabled());
    EXPECT_LT(rifle->Cam->fieldOfView, 60.0f);
    // Emptying the rifle while zoomed starts a reload, which brings the model back and takes the
    // overlay away although Enablezoom stays up.
    rifle->currentammo = 0;
    runSeconds(0.3f);
    ASSERT_TRUE(genericShooter::isreloading);
    EXPECT_TRUE(model->enabled());
    EXPECT_FALSE(scope->enabled());
    // With the 0.3 s already run this makes 2.3 s, past the end of the 2 s clip, so the scope
    // returns without a new press.
    runSeconds(kReloadClip);
    EXPECT_FALSE(model->enabled());
    EXPECT_TRUE(scope->enabled());
}

TEST_F(GenericShooterTest, ZoomSliderMagnificationHoldsWhileAiming) {
    rifle->aimFOV = 10;
    // The slider widens the view from aimFOV by its value times this range: 10 + 0 * 50 = 10 at
    // rest and 10 + 0.5 * 50 = 35 at half way.
    UIcontrol::diffval = 50;
    Slider* slider = GameObject::create("Zoomslider")->addComponent<Slider>();
    level->_Zoomslider = slider;
    UIcontrol::Enablezoom = true;
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(genericShooter::nextField, 10);  // slider at rest: the full scope
    slider->value = 0.5f;
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(genericShooter::nextField, 35);
    UIcontrol::Enablezoom = false;
    runSeconds(0.1f);
    EXPECT_FLOAT_EQ(genericShooter::nextField, rifle->normalFOV);
}

}  // namespace
}  // namespace vantage::game
