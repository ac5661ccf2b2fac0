/*
 * Checks that enemies can be told apart by the marker above them, by shape as well as by colour,
 * in both palettes. Each test spawns enemies through the game's own spawner and looks at the
 * Markerstyle it gets back. The kind of a marker is an index that Shapes, Colours and Safecolours
 * share, so one number picks the shape and its colour in either palette. The last test needs only
 * the palette itself: it passes the colours through models of colour vision and measures how far
 * apart they stay.
 */
#include "game/access/Markerstyle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/AIproperties.h"
#include "game/ai/CreateAIplayer.h"
#include "game/controls/Controlsettings.h"

namespace vantage::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// In the order of Shapes and of the kinds; a new kind needs its name at the same place here.
const char* const kShapes[] = {"Enemy", "Shooter", "Bomber", "Taker"};

// What a shape looks like, colour aside: each part's primitive and pose.
std::string outline(const GameObject& shape) {
    std::string out;
    for (const MeshRenderer* part : shape.getComponentsInChildren<MeshRenderer>(true)) {
        const Transform& t = part->transform();
        const Vec3 p = t.localPosition(), e = t.localEulerAngles(), s = t.localScale();
        char line[160];
        // snprintf cuts a part's text at 159 characters rather than write past the buffer.
        std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %.1f %.1f %.1f %.3f %.3f %.3f;",
                      int(part->primitive), p.x, p.y, p.z, e.x, e.y, e.z, s.x, s.y, s.z);
        out += line;
    }
    return out;
}

// The shipped enemies as the levels spawn them, each with the marker it shows.
class MarkerstyleTest : public ::testing::Test {
protected:
    // Returns null when nothing was spawned or the enemy has no marker, so callers check before
    // use. The spawner stays inactive until its fields are set, and the frame after that lets it
    // spawn. Numbers are spaced 3 units apart, so number 7 stands at x = 21.
    Markerstyle* spawn(int number, Shootingplayer shooting = Shootingplayer::Cop) {
        GameObject* g = GameObject::create("Spawner");
        g->setActive(false);
        g->transform().setPosition({float(number) * 3, 0, 0});
        auto* s = g->addComponent<CreateAIplayer>();
        s->Playerindexnumber = number;
        s->_Playertype = Typeofplayer::AIplayer;
        s->_Currentplayertype = Playertypevalue::Idle;
        s->_Shootingplayer = shooting;
        g->setActive(true);
        engine.frame(kFrame);
        GameObject* made = s->spawned();
        auto* ai = made ? made->getComponent<AIproperties>() : nullptr;
        if (!ai || !ai->Arrowobj) return nullptr;
        return ai->Arrowobj->getComponent<Markerstyle>();
    }
    // Lists every active shape rather than the first, so two shown at once would fail the
    // comparison.
    static std::vector<std::string> shown(const Markerstyle& m) {
        std::vector<std::string> out;
        for (const auto& s : m.Shapes)
            if (s && s->activeSelf()) out.push_back(s->name());
        return out;
    }
    // The colour of the first active shape, or clear when none is active.
    static Color tint(const Markerstyle& m) {
        for (const auto& s : m.Shapes)
            if (s && s->activeSelf()) return s->getComponentInChildren<MeshRenderer>()->color;
        return Color::clear();
    }

    Engine engine;
};

TEST_F(MarkerstyleTest, EachKindOfEnemyShowsAShapeOfItsOwn) {
    struct Case {
        int number;
        Shootingplayer shooting;
        const char* shape;
    };
    // Only number 3 depends on the shooting type: Cop and Shootplayer give Shooter, None gives
    // Enemy.
    const Case cases[] = {
        {1, Shootingplayer::Cop, "Enemy"},   {2, Shootingplayer::Cop, "Enemy"},
        {4, Shootingplayer::Cop, "Enemy"},   {5, Shootingplayer::Cop, "Enemy"},
        {3, Shootingplayer::Cop, "Shooter"}, {3, Shootingplayer::Shootplayer, "Shooter"},
        {3, Shootingplayer::None, "Enemy"},  // the spawner took its gun part away
        {6, Shootingplayer::Cop, "Bomber"},  {7, Shootingplayer::Cop, "Taker"},
    };
    std::vector<std::string> outlines(std::size(kShapes));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.shape);
        Markerstyle* m = spawn(c.number, c.shooting);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->gameObject().activeInHierarchy());
        EXPECT_EQ(shown(*m), std::vector<std::string>{c.shape});
        ASSERT_EQ(m->Shapes.size(), std::size(kShapes));
        for (size_t k = 0; k < std::size(kShapes); ++k) {
            ASSERT_TRUE(m->Shapes[k]);
            EXPECT_EQ(m->Shapes[k]->name(), kShapes[k]);
            // Reads all four shapes, shown or not; each marker overwrites the last one's outlines,
            // so the final marker's are compared below.
            outlines[k] = outline(*m->Shapes[k]);
        }
    }
    // The shapes differ from one another, not only in colour.
    for (size_t a = 0; a < outlines.size(); ++a)
        for (size_t b = a + 1; b < outlines.size(); ++b)
            EXPECT_NE(outlines[a], outlines[b]) << kShapes[a] << " and " << kShapes[b];
}

TEST_F(MarkerstyleTest, ThePaletteSettingChangesColoursOnly) {
    std::vector<Markerstyle*> markers;
    // One number for each kind, in order: Enemy, Shooter, Bomber, Taker.
    for (int number : {1, 3, 6, 7})
        markers.push_back(spawn(number));
    std::vector<std::string> shapesBefore, outlinesBefore;
    std::vector<Color> before;
    for (Markerstyle* m : markers) {
        ASSERT_NE(m, nullptr);
        shapesBefore.push_back(shown(*m).at(0));
        outlinesBefore.push_back(outline(*m->Shapes[size_t(m->kind())]));
        before.push_back(tint(*m));
        // Holds only if the colour-blind setting is off when the test starts.
        EXPECT_EQ(before.back(), m->Colours.at(size_t(m->kind())));
    }
    Controlsettings::set(Controlsettings::Colourblind, 1);
    // Comes after the setting is stored, so that the markers are repainted from the new value.
    Markerstyle::applyAll();
    for (size_t i = 0; i < markers.size(); ++i) {
        const Markerstyle& m = *markers[i];
        EXPECT_EQ(shown(m).at(0), shapesBefore[i]);
        EXPECT_EQ(outline(*m.Shapes[size_t(m.kind())]), outlinesBefore[i]);
        EXPECT_EQ(tint(m), m.Safecolours.at(size_t(m.kind())));
        // Each kind must have a different colour in the two palettes; a shared one would fail
        // here.
        EXPECT_NE(tint(m), before[i]);
    }
    // A marker shown later (a character that starts after the change) follows too.
    Markerstyle* late = spawn(2);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(tint(*late), late->Safecolours.at(0));
    // Checks the way back as well, and leaves the setting off for later tests.
    Controlsettings::set(Controlsettings::Colourblind, 0);
    Markerstyle::applyAll();
    EXPECT_EQ(tint(*late), late->Colours.at(0));
}

// sRGB colour to CIELAB, through the linear light a colour-vision filter acts on.
using Lab = std::array<float, 3>;
// A straight line near black and a power curve above it; 0.5 becomes about 0.214.
float linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
// Takes linear values, not sRGB ones. Dividing x and z by the white point makes white (1, 1, 1)
// come out near L 100 with a and b near 0.
Lab lab(const std::array<float, 3>& rgb) {
    const float x = (0.4124f * rgb[0] + 0.3576f * rgb[1] + 0.1805f * rgb[2]) / 0.95047f;
    const float y = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
    const float z = (0.0193f * rgb[0] + 0.1192f * rgb[1] + 0.9505f * rgb[2]) / 1.08883f;
    // The straight piece replaces the cube root near black, where the root is too steep; f(0) is
    // 16/116, which makes L exactly 0 for black.
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

TEST_F(MarkerstyleTest, TheColourBlindPaletteKeepsTheKindsApartInEveryColourVision) {
    // Full-severity protanopia, deuteranopia and tritanopia (Machado, Oliveira
    // and Fernandes 2009), and normal vision.
    using M = std::array<std::array<float, 3>, 3>;
    // Each row gives one output channel from linear red, green and blue. The identity matrix in
    // "normal" leaves colours as they are, so the same loop covers ordinary sight.
    const std::pair<const char*, M> visions[] = {
        {"protan",
         {{{0.152286f, 1.052583f, -0.204868f},
           {0.114503f, 0.786281f, 0.099216f},
           {-0.003882f, -0.048116f, 1.051998f}}}},
        {"deutan",
         {{{0.367322f, 0.860646f, -0.227968f},
           {0.280085f, 0.672501f, 0.047413f},
           {-0.011820f, 0.042940f, 0.968881f}}}},
        {"tritan",
         {{{1.255528f, -0.076749f, -0.178779f},
           {-0.078411f, 0.930809f, 0.147602f},
           {0.004733f, 0.691367f, 0.303900f}}}},
        {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    };
    // Any one marker will do, since each carries the colours of all the kinds.
    Markerstyle* m = spawn(1);
    ASSERT_NE(m, nullptr);
    // The messages below index kShapes by colour, so the two must be equally long.
    ASSERT_EQ(m->Safecolours.size(), std::size(kShapes));
    for (const auto& [name, matrix] : visions) {
        std::vector<Lab> seen;
        for (const Color& c : m->Safecolours) {
            const std::array<float, 3> in{linear(c.r), linear(c.g), linear(c.b)};
            std::array<float, 3> out{};
            // The matrices can push a channel out of range: pure green gives about 1.053 red under
            // protan, and pure blue about -0.205, so results are clamped to 0 to 1. They stay
            // linear, as lab expects.
            for (int i = 0; i < 3; ++i)
                out[size_t(i)] =
                    std::clamp(matrix[size_t(i)][0] * in[0] + matrix[size_t(i)][1] * in[1] +
                                   matrix[size_t(i)][2] * in[2],
                               0.0f, 1.0f);
            seen.push_back(lab(out));
        }
        // Visits each pair once, six for four colours.
        for (size_t a = 0; a < seen.size(); ++a)
            for (size_t b = a + 1; b < seen.size(); ++b) {
                // Sums the squared differences, so the root is the straight-line distance in Lab:
                // 12, 16 and 0 give 400, and a distance of 20 just passes.
                float d = 0;
                for (size_t i = 0; i < 3; ++i)
                    d += (seen[a][i] - seen[b][i]) * (seen[a][i] - seen[b][i]);
                // About 20 is a difference seen at a glance.
                EXPECT_GE(std::sqrt(d), 20.0f)
                    << name << ": " << kShapes[a] << " and " << kShapes[b];
            }
    }
}

}  // namespace
}  // namespace vantage::game
