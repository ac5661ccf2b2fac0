/*
 * Builds a small playable level in code and drives it with touches. The constructor resets statics
 * that outlive a test; build() then lays out the canvas, binds the controls by operation name to
 * the level controller, fills the level tables, assembles the player and finally switches both on.
 * After that a test acts through press, release and tap, which find an element by path, turn its
 * centre into a touch and run a frame. The raw pointers kept here refer to scene objects and are
 * valid after build() only.
 */
#include "LevelFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/core/Upgradepage.h"
#include "game/level/Checkslidervalue.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/raycastfire.h"
#include "tests/support/SceneLookup.h"

namespace vantage::game::test {

namespace {

// 800 samples at 8000 Hz, a clip of 0.1 s.
std::shared_ptr<AudioClip> tone(const std::string& name) {
    return AudioClip::create(name, 1, 8000, std::vector<float>(800, 0.1f));
}

// The component name is fixed, so op must name an operation of UIcontrol and target must be the
// object carrying it.
void bind(UiEvent& event, GameObject* target, const char* op) {
    PersistentCall call;
    call.target = target;
    call.component = "UIcontrol";
    call.operation = op;
    event.calls.push_back(call);
}

}  // namespace

LevelFixture::LevelFixture() {
    // Run-wide statics as a fresh run has them.
    UIcontrol::Levelselected = 1;
    UIcontrol::CheckJump = false;
    UIcontrol::diffval = 0;
    Upgradepage::Gunindexvalue = 0;
    genericShooter::isreloading = false;
    genericShooter::nextField = 60;
    raycastfire::IsShooting = false;
    Checkslidervalue::Sensitivityvalue = 5;
    // The time scale is global, so a test that ends while paused would otherwise slow or stop the
    // next one. The destructor resets it too, for tests that do not use this fixture.
    Time::setTimeScale(1);
    Upgradepage::Initializedata();
    Input::get();
    EventSystem::get();
}

LevelFixture::~LevelFixture() {
    Time::setTimeScale(1);
}

GameObject* LevelFixture::element(const std::string& name, GameObject* parent, Vec2 centre,
                                  Vec2 size) {
    GameObject* g = GameObject::create(name, &parent->transform());
    auto* r = g->addComponent<RectTransform>();
    // Both anchors sit at the parent's bottom-left corner, so the position is measured from there.
    // Under a panel that fills the canvas it is the screen position at 1920 x 1080.
    r->anchorMin = r->anchorMax = Vec2(0.0f);
    r->anchoredPosition = centre;
    r->sizeDelta = size;
    g->addComponent<Image>();
    return g;
}

GameObject* LevelFixture::panel(const std::string& name, GameObject* parent, bool active) {
    GameObject* g = GameObject::create(name, &parent->transform());
    auto* r = g->addComponent<RectTransform>();
    // Anchors at opposite corners with no extra size stretch the panel over its whole parent, so
    // the coordinates of its children match the parent's. It has no Image of its own.
    r->anchorMin = Vec2(0.0f);
    r->anchorMax = Vec2(1.0f);
    r->sizeDelta = Vec2(0.0f);
    g->setActive(active);
    return g;
}

Text* LevelFixture::label(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::create(name, &parent->transform());
    g->addComponent<RectTransform>();
    auto* t = g->addComponent<Text>();
    // Text lets touches through, so a label on a button does not take the press meant for the
    // button.
    t->raycastTarget = false;
    return t;
}

Button* LevelFixture::button(const std::string& name, GameObject* parent, Vec2 centre,
                             const char* op) {
    auto* b = element(name, parent, centre, Vec2(160, 160))->addComponent<Button>();
    // Binds to levelObject, so build() has to create that object before the first button.
    bind(b->onClick, levelObject, op);
    return b;
}

EventTrigger* LevelFixture::holdButton(const std::string& name, GameObject* parent, Vec2 centre,
                                       const char* downOp, const char* upOp) {
    auto* t = element(name, parent, centre, Vec2(160, 160))->addComponent<EventTrigger>();
    // Press and release are separate events, so a control such as Fire can start on one and stop
    // on the other.
    bind(t->on(EventTriggerType::PointerDown), levelObject, downOp);
    bind(t->on(EventTriggerType::PointerUp), levelObject, upOp);
    return t;
}

void LevelFixture::build(int level) {
    // Chosen before the controller goes live, so its start-up sees the right level.
    UIcontrol::Levelselected = level;
    Log::setCapture(true);

    canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<CanvasScaler>();
    canvas->addComponent<UiRaycaster>();

    // The level controller's object exists first so buttons can bind to it;
    // it goes live after everything is wired.
    levelObject = GameObject::create("Level");
    levelObject->setActive(false);
    ui = levelObject->addComponent<UIcontrol>();

    GameObject* controls = panel("Allcontrols", canvas, true);
    holdButton("Fire", controls, {1700, 200}, "Shootnow", "Stopshootnow");
    button("Zoom", controls, {1700, 420}, "CheckZoomstatus");
    button("Crouch", controls, {1480, 160}, "CheckCrouchStatus");
    holdButton("Jump", controls, {1480, 360}, "CheckJumpfunc", "DisableJumpe");
    button("Pause", controls, {120, 960}, "Showpauseset");
    GameObject* crosshair = element("Crosshair", controls, {960, 540}, {64, 64});
    crosshair->getComponent<Image>()->raycastTarget = false;

    // Joystick background: 300 x 300 with its pivot at the bottom-right corner.
    GameObject* stick = element("Joystick", controls, {400, 100}, {300, 300});
    // With this pivot the position {400, 100} is the bottom-right corner, so the pad covers 100 to
    // 400 both across and up.
    stick->getComponent<RectTransform>()->pivot = Vec2(1, 0);
    GameObject* knob = element("JoystickKnob", stick, {0, 0}, {120, 120});
    // Anchored to the middle of the pad with no offset, the knob rests at {250, 250} on the
    // screen.
    knob->getComponent<RectTransform>()->anchorMin = Vec2(0.5f);
    knob->getComponent<RectTransform>()->anchorMax = Vec2(0.5f);
    knob->getComponent<Image>()->raycastTarget = false;
    joystick = stick->addComponent<Virtualjoystick>();
    joystick->Joystickimage = knob->getComponent<Image>();

    // Vertical zoom slider along the right edge, value 0 at the bottom.
    GameObject* sliderObject = element("Zoomslider", controls, {1860, 540}, {80, 600});
    zoomSlider = sliderObject->addComponent<Slider>();
    // The track is 600 high around 540, so it runs from 240 at the lowest value to 840 at the
    // highest.
    zoomSlider->direction = SliderDirection::BottomToTop;
    GameObject* fill = element("Fill", sliderObject, {40, 0}, {80, 0});
    // The fill ignores touches, which leaves them to the slider's own object.
    fill->getComponent<Image>()->raycastTarget = false;
    zoomSlider->fillRect = fill->getComponent<RectTransform>();
    bind(zoomSlider->onValueChanged, levelObject, "CheckZoomSlidervalue");

    GameObject* hud = panel("Hud", canvas, true);
    ui->Targettext = label("Target", hud);
    ui->Timertext = label("Timer", hud);
    ui->LevelObjectivetext = label("Objective", hud);
    GameObject* cause = panel("Cause", hud, true);
    ui->Levelcausetext = label("Causetext", cause);
    ui->Causetextobj = cause;
    ui->Healthvalue = element("Health", hud, {300, 1040}, {400, 30})->getComponent<Image>();
    GameObject* hit = element("Hit", hud, {960, 540}, {1920, 1080});
    // This image covers the whole screen and comes after the controls, so it must not catch
    // touches or no button could be pressed while it shows.
    hit->getComponent<Image>()->raycastTarget = false;
    hit->setActive(false);
    ui->Hiteffect = hit->getComponent<Image>();
    ui->Bloodlevel1 = std::make_shared<Sprite>();
    ui->Bloodlevel2 = std::make_shared<Sprite>();
    ui->Bloodlevel3 = std::make_shared<Sprite>();
    GameObject* scope = element("Scope", hud, {960, 540}, {1080, 1080});
    // The scope also lies over the controls' canvas area and has to let touches through.
    scope->getComponent<Image>()->raycastTarget = false;
    ui->Sniperscope = scope->getComponent<Image>();
    ui->Mapset = panel("Map", hud, true);
    ui->Chopperalertmessageobj = panel("Chopperalert", hud, true);

    GameObject* end = panel("Levelcomplete", canvas, false);
    ui->Totalkills = label("Kills", end);
    ui->Totalheadshots = label("Headshots", end);
    ui->Totalreward = label("Reward", end);
    ui->Totalcoinstext = label("Coins", end);
    button("Next", end, {960, 200}, "Gotohomenow");
    // The end panel is inactive at this point, so the lookup must reach inactive objects too.
    ui->Nextbuttontext = label("Nexttext", at("Levelcomplete/Next"));
    ui->Endheadingtext = label("Heading", end);
    ui->Endcausetext = label("Endcause", end);
    button("Bonus", end, {1300, 200}, "WatchvideGetReward");

    GameObject* pause = panel("Pause", canvas, false);
    button("Resume", pause, {960, 600}, "Hidepauseset");
    button("Home", pause, {960, 400}, "Gotohomenow");

    GameObject* resume = panel("Resumepage", canvas, false);
    ui->Resumefillimg =
        element("Resumefill", resume, {960, 700}, {200, 200})->getComponent<Image>();
    button("Watchvideo", resume, {960, 400}, "Watchvideobuttonclicked");

    GameObject* loading = panel("Loading", canvas, false);
    ui->Loadingtext = label("Loadingtext", loading);

    ui->Crosshair = crosshair;
    ui->Allcontrols = controls;
    ui->_Zoomslider = zoomSlider;
    ui->Levelcompleteset = end;
    ui->Pauseset = pause;
    ui->Resumepageset = resume;
    ui->Loadingset = loading;
    ui->RandomLoadingtexts = {"Take a deep breath", "Check your wind"};

    // These tables hold level n at index n - 1: level 1 has 90 s and level 2 has 100 s.
    for (int i = 0; i < 15; ++i) {
        ui->Levelobjectives.push_back("Objective " + std::to_string(i + 1));
        ui->AllLevelCausetexts.push_back("Cause " + std::to_string(i + 1));
        ui->Timervalues.push_back(90 + 10 * i);
        ui->LevelHealthvalues.push_back(100);
    }
    // Level 3, the default of build(), would have 110 s by the formula; tests of its time count on
    // 120.
    ui->Timervalues[2] = 120;
    // Rewards are indexed by the level number itself, hence one entry more than the other tables:
    // level 3 pays rewards[3], which is 350.
    for (int i = 0; i <= 15; ++i)
        rewards.push_back(100 * i + 50);
    ui->LevelRewardvalues = rewards;

    GameObject* sounds = GameObject::create("Sounds");
    ui->Ambiencesource = sounds->addComponent<AudioSource>();
    ui->Ambiencesource->playOnAwake = false;
    ui->Ambiencesource->clip = tone("ambience");
    ui->Othersoundsource = sounds->addComponent<AudioSource>();
    ui->Othersoundsource->playOnAwake = false;
    for (int i = 0; i < 7; ++i)
        ui->Othersoundclips.push_back(tone("sound" + std::to_string(i)));

    // The player: a body with the rifle and a look camera.
    GameObject* body = GameObject::create("Player");
    // Kept off while it is put together, so the player starts with its camera, gun and joystick in
    // place.
    body->setActive(false);
    GameObject* camera = GameObject::create("Camera", &body->transform());
    look = camera->addComponent<CameraControllesAssaults>();
    GameObject* rifle = GameObject::create("Rifle", &body->transform());
    rifle->setActive(false);
    rifle->addComponent<genericShooter>()->aimFOV = 10;
    player = body->addComponent<playercontroller>();
    player->mycamera = camera;
    player->Allguns = {rifle};
    // One damage value for the one gun, at the same index.
    player->WeaponDamagevalues = {40};
    player->_Joystickinput = joystick;

    // The controller goes live before the player, and the step after them runs their first frame,
    // so a test begins with a level already started.
    levelObject->setActive(true);
    body->setActive(true);
    step();
}

GameObject* LevelFixture::at(const std::string& path) {
    return vantage::test::find(canvas, path);
}

void LevelFixture::step(std::initializer_list<InputEvent> events) {
    // The events are posted before the frame runs, so they are handled within it.
    for (const auto& e : events)
        Input::get().post(e);
    engine.frame(1.0f / 60);
}

void LevelFixture::frames(int n) {
    for (int i = 0; i < n; ++i)
        step();
}

Vec2 LevelFixture::centreOf(const std::string& path) {
    GameObject* g = at(path);
    auto* r = g ? g->getComponent<RectTransform>() : nullptr;
    // A missing element gives a point off the screen, so the touch lands on nothing instead of
    // crashing the test.
    return r ? r->screenCenter() : Vec2(-1.0f);
}

void LevelFixture::press(const std::string& path, int64_t finger) {
    step({InputEvent::fingerDown(finger, centreOf(path))});
}

void LevelFixture::release(const std::string& path, int64_t finger) {
    step({InputEvent::fingerUp(finger, centreOf(path))});
}

void LevelFixture::tap(const std::string& path) {
    // Press and release fall in two separate frames, so a tap moves the game on by 1/30 s.
    press(path);
    release(path);
}

}  // namespace vantage::game::test
