/*
 * Measures how each control setting alters play, and checks how settings are stored and how the
 * layout is mirrored. A Trial builds a small level and puts it through one fixed sequence of
 * input, noting the results in a Seen. The first test runs that sequence once untouched and once
 * per setting, then compares the two by the names of the fields that differ. The other tests call
 * the settings and the mirroring directly, without that sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/platform/Prefs.h"
#include "game/ai/Checkexplosion.h"
#include "game/controls/Controlsettings.h"
#include "game/controls/Controlslayout.h"
#include "game/controls/Desktopcontrols.h"
#include "game/level/LevelFixture.h"

namespace vantage::game::test {
namespace {

using S = Controlsettings;

// What the settings can change, measured the same way for each.
struct Seen {
    float lookX = 0, lookY = 0;  // a drag of (54, 30) px, unscoped
    float scopedX = 0;           // the same drag with the scope up
    float sway = 0;              // the breathing sway after a second
    float fireX = 0;             // where the fire button sits
    float fireScale = 0, fireAlpha = 0;
    bool zoomAfterTap = false;  // the zoom key pressed and let go
    float bob = 0;              // the weapon's walk, W held for a second
    bool shaken = false;        // the camera rig shakes at a blast nearby
};

// One miniature level with the player's controls on it; a fresh engine and
// store each time.
struct Trial : LevelFixture {
    // The base class leaves this pure virtual. Defining it lets a test create a Trial as an
    // ordinary local object.
    void TestBody() override {}

    // Sets the level up, then takes the measurements in a fixed order. Each one undoes its input
    // before the next, so that a difference between two runs comes from the setting and not from
    // what went before.
    Seen measure() {
        // A floor to walk on.
        GameObject* floor = GameObject::create("Floor");
        // The box is 1 m thick and centred half a metre down, so its top lies at y = 0.
        floor->transform().setPosition(Vec3(0, -0.5f, 0));
        floor->addComponent<BoxCollider>()->size = Vec3(400, 1, 400);
        build(3);
        player->transform().setPosition(Vec3(0, 0.5f, 0));
        player->gameObject().addComponent<CharacterController>()->center = Vec3(0, 1, 0);
        // The shipped camera rig and weapon holder animations.
        GameObject* rig = GameObject::create("CameraRig", &player->transform());
        rig->addComponent<Animator>()->controller =
            AnimatorController::load("PlayerCamera").value();
        player->Playercamanim = rig;
        GameObject* holder = GameObject::create("Weapons", &player->transform());
        holder->addComponent<Animator>()->controller =
            AnimatorController::load("PlayerWeapon").value();
        player->weaponRoot = holder;
        // The layout component and Desktopcontrols are given only the objects measured here: the
        // controls' parent to mirror, and the fire button to size and to fade.
        auto* layout = levelObject->addComponent<Controlslayout>();
        layout->Mirrored = at("Allcontrols");
        layout->Sized = {at("Allcontrols/Fire")};
        levelObject->addComponent<Desktopcontrols>()->Fadeobjects = {at("Allcontrols/Fire")};
        // Lets the new components start before anything is measured.
        step();
        Seen seen;
        // Reports how far the view turned, not where it points, so earlier drags don't matter. The
        // vertical result is optional; the scoped drag passes null for it.
        auto drag = [&](float& x, float* y) {
            const float x0 = look->rotationX, y0 = look->rotationY;
            const Vec2 from(900, 700);
            step({InputEvent::fingerDown(7, from)});
            step({InputEvent::fingerMove(7, from + Vec2(54, 30))});
            step({InputEvent::fingerUp(7, from + Vec2(54, 30))});
            x = look->rotationX - x0;
            if (y) *y = look->rotationY - y0;
        };
        drag(seen.lookX, &seen.lookY);
        // The flag is set directly, with no zoom key involved, and cleared again so that the sway
        // is measured unscoped.
        UIcontrol::Enablezoom = true;
        drag(seen.scopedX, nullptr);
        UIcontrol::Enablezoom = false;
        seconds(1);
        seen.sway = look->extraXVal;
        seen.fireX = centreOf("Allcontrols/Fire").x;
        seen.fireScale = at("Allcontrols/Fire")->transform().localScale().x;
        seen.fireAlpha = at("Allcontrols/Fire")->getComponent<Image>()->color.a;
        // With a hold key the release ends the zoom and the flag reads false; with a toggle the
        // press has switched it on and it stays true.
        step({InputEvent::keyDown(Key::Z)});
        step({InputEvent::keyUp(Key::Z)});
        step();
        seen.zoomAfterTap = UIcontrol::Enablezoom;
        // A toggle leaves the scope up. It is lowered here so that the walk and the blast are
        // measured in the same state in every run.
        if (UIcontrol::Enablezoom) ui->CheckZoomstatus();
        step({InputEvent::keyDown(Key::W)});
        seconds(1);
        // Read while W is still held, as letting go ends the walk.
        seen.bob = holder->getComponent<Animator>()->getFloat("speed");
        step({InputEvent::keyUp(Key::W)});
        GameObject* boom = GameObject::create("Blast");
        // Kept inactive until it has its place and its component, so the explosion starts 3 m from
        // the player and not wherever it was created.
        boom->setActive(false);
        boom->transform().setPosition(player->transform().position() + Vec3(0, 0, 3));
        boom->addComponent<Checkexplosion>();
        boom->setActive(true);
        frames(3);
        // The trigger may still be waiting, or the animator may have used it up and left its Stand
        // state; either one means the rig was shaken.
        seen.shaken = rig->getComponent<Animator>()->getTrigger("Shake") ||
                      !rig->getComponent<Animator>()->isInState("Stand");
        return seen;
    }
};

// Names the fields that differ, separated by spaces and in the order of the checks below. The
// expected strings in the test must keep that order: a change to both horizontal drags reads
// "lookX scopedX".
std::string differences(const Seen& a, const Seen& b) {
    std::string out;
    auto check = [&](const char* name, float x, float y) {
        // The tolerance absorbs rounding between runs. Flags are passed as 0 or 1, so a flipped
        // one differs by 1 and is reported.
        if (std::abs(x - y) > 1e-4f) out += std::string(out.empty() ? "" : " ") + name;
    };
    check("lookX", a.lookX, b.lookX);
    check("lookY", a.lookY, b.lookY);
    check("scopedX", a.scopedX, b.scopedX);
    check("sway", a.sway, b.sway);
    check("fireX", a.fireX, b.fireX);
    check("fireScale", a.fireScale, b.fireScale);
    check("fireAlpha", a.fireAlpha, b.fireAlpha);
    check("zoomAfterTap", float(a.zoomAfterTap), float(b.zoomAfterTap));
    check("bob", a.bob, b.bob);
    check("shaken", float(a.shaken), float(b.shaken));
    return out;
}

// Each setting moves what it names and nothing else; stored at its default
// it changes nothing at all.
TEST(ControlsettingsTest, EachSettingChangesWhatItShouldAndNothingElse) {
    Seen base;
    {
        // The inner block ends this Trial, engine and all, before the next is created; only the
        // plain numbers in base outlive it.
        Trial run;
        base = run.measure();
    }
    // The baseline must react to the input in the first place: a look speed of 0 would still be 0
    // when doubled, and the comparison would miss the setting.
    EXPECT_GT(base.lookX, 0);
    EXPECT_GT(base.lookY, 0) << "dragging up looks up";
    EXPECT_NE(base.sway, 0);
    EXPECT_FALSE(base.zoomAfterTap) << "the zoom key holds by default";
    EXPECT_GT(base.bob, 0.5f) << "walking bobs the weapon";
    EXPECT_TRUE(base.shaken);
    EXPECT_FLOAT_EQ(base.fireScale, 1);

    struct Case {
        S::Id id;
        int value;
        const char* changes;
    };
    // Lookscale acts on both the plain and the scoped drag, Scopedscale on the scoped one alone.
    // Reducedmotion is the one setting here that stills three different effects.
    const Case cases[] = {
        {S::Lookscale, 200, "lookX lookY scopedX"},
        {S::Scopedscale, 50, "scopedX"},
        {S::Invertlook, 1, "lookY"},
        {S::Lefthanded, 1, "fireX"},
        {S::Buttonsize, 140, "fireScale"},
        {S::Buttonopacity, 50, "fireAlpha"},
        {S::Zoomtoggle, 1, "zoomAfterTap"},
        {S::Reducedmotion, 1, "sway bob shaken"},
    };
    for (const Case& c : cases) {
        Trial run;
        // Stored after the Trial exists, since each brings a fresh store, and before measure
        // builds the level that reads it.
        S::set(c.id, c.value);
        EXPECT_EQ(differences(run.measure(), base), c.changes) << S::of(c.id).key;
    }
    {
        Trial run;
        // Walks the ids by number up to Count, so a setting added to the enum is covered without a
        // change here.
        for (int i = 0; i < S::Count; ++i)
            S::set(S::Id(i), S::of(S::Id(i)).fallback);
        EXPECT_EQ(differences(run.measure(), base), "") << "defaults stored explicitly";
    }
    Trial check;
    S::set(S::Lookscale, 200);
    const Seen doubled = check.measure();
    // The scale is a percentage, so 200 must turn the view twice as far for the same drag.
    EXPECT_NEAR(doubled.lookX, 2 * base.lookX, 1e-4f);
}

TEST(ControlsettingsTest, ValuesStayInRangeOnTheirSteps) {
    Trial run;
    struct Case {
        S::Id id;
        int stored, read;
    };
    // Limits and steps together: for Lookscale 1000 comes back as 400 and 0 as 25, while 103 lies
    // within the range but moves to the step at 105. A switch such as Invertlook reads 5 as 1.
    for (const Case c :
         {Case{S::Lookscale, 1000, 400}, Case{S::Lookscale, 0, 25}, Case{S::Lookscale, 103, 105},
          Case{S::Buttonsize, 79, 80}, Case{S::Invertlook, 5, 1}, Case{S::Buttonopacity, -3, 20}}) {
        S::set(c.id, c.stored);
        EXPECT_EQ(S::get(c.id), c.read) << S::of(c.id).key << " " << c.stored;
    }
    // A value written by hand outside the range reads clamped.
    Prefs::setInt(S::of(S::Buttonsize).key, 500);
    EXPECT_EQ(S::get(S::Buttonsize), 140);
    // Like the write above, this goes straight to Prefs and past S::set, so get must cope with the
    // stored value itself.
    Prefs::setString(S::of(S::Invertlook).key, "yes");
    EXPECT_EQ(S::get(S::Invertlook), 0) << "unreadable: the default";
}

TEST(ControlsettingsTest, MirroringKeepsTheRectangleAndThePivot) {
    // The joystick: anchored bottom left, pivot at its bottom-right corner.
    const Controlslayout::Placement joystick{{0, 0}, {0, 0}, {1, 0}, {420, 80}, {320, 320}};
    // The pivot is at the right edge, so that edge is at 420 and the left one, 320 further in, at
    // 100.
    const auto m = Controlslayout::mirrored(joystick);
    EXPECT_EQ(m.anchorMin, Vec2(1, 0));
    // The pivot is kept, not flipped. The position has to make up for it: what was the left edge
    // becomes the right edge, and there the pivot sits.
    EXPECT_EQ(m.pivot, Vec2(1, 0));
    // Its left edge was at 100, so its right edge is now 100 from the right.
    EXPECT_FLOAT_EQ(m.anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(m.anchoredPosition.y, 80);
    const Controlslayout::Placement stretched{
        {0.2f, 0}, {0.5f, 1}, {0.25f, 0.5f}, {30, 5}, {-40, 0}};
    const auto s = Controlslayout::mirrored(stretched);
    // The anchors swap as they flip: the new minimum is 1 - 0.5 and the new maximum 1 - 0.2, which
    // keeps minimum below maximum.
    EXPECT_FLOAT_EQ(s.anchorMin.x, 0.5f);
    EXPECT_FLOAT_EQ(s.anchorMax.x, 0.8f);
    const auto back = Controlslayout::mirrored(s);
    EXPECT_FLOAT_EQ(back.anchoredPosition.x, 30) << "mirroring twice gives it back";
}

}  // namespace
}  // namespace vantage::game::test
