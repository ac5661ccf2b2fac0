#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/data/Prefab.h"
#include "engine/render/MeshRenderer.h"
#include "game/ai/Nightlook.h"
#include "game/level/UIcontrol.h"

namespace vantage::game {
namespace {

float luminance(Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

Color seen(const MeshRenderer& r) {
    const Color& m = r.resolvedMaterial().color;
    return {m.r * r.color.r, m.g * r.color.g, m.b * r.color.b};
}

// The curve lifts dark colours most, never darkens, stops at its cap and keeps
// the order of brightness (so shirt and trousers stay apart).
TEST(NightlookCurve, LiftsDarkColoursMostAndKeepsTheirOrder) {
    struct Case {
        Color colour;
        float low, high;
    };
    const Case cases[] = {
        {{0, 0, 0}, 4.0f, 4.0f},               // black: the cap
        {{0.07f, 0.07f, 0.07f}, 3.0f, 4.0f},   // shoes
        {{0.12f, 0.12f, 0.14f}, 2.3f, 3.0f},   // the enemies' black cloth
        {{0.5f, 0.5f, 0.5f}, 1.3f, 1.45f},     // mid grey
        {{0.95f, 0.95f, 0.95f}, 1.0f, 1.03f},  // white shirts
        {{1.5f, 1.5f, 1.5f}, 1.0f, 1.0f},      // already over-bright: kept
    };
    for (const Case& c : cases) {
        const float gain = Nightlook::gainFor(c.colour, 0.55f, 4.0f);
        EXPECT_GE(gain, c.low) << c.colour.r;
        EXPECT_LE(gain, c.high) << c.colour.r;
    }
    float last = 0;
    for (float v = 0.01f; v <= 1.0f; v += 0.01f) {
        const float out = v * Nightlook::gainFor({v, v, v}, 0.55f, 4.0f);
        EXPECT_GT(out, last) << v;
        last = out;
    }
}

// The shipped people: by night every lit piece (gun and cap included, hidden
// until picked) is brightened with its order kept; by day, and for glows and
// the contact shadow, nothing changes.
TEST(NightlookTemplates, ShippedPeopleAreBrightenedAtNightOnly) {
    for (int number : {1, 2, 3, 4, 5, 6, 7, 8, 20, 21}) {
        SCOPED_TRACE(number);
        std::map<std::string, Color> day;
        for (int level : {3, 2}) {
            Engine engine;
            UIcontrol::Levelselected = level;
            Random::seed(7);  // the same shirt both times
            GameObject* g =
                instantiate("AIplayer" + std::to_string(number), Vec3(0), Quat(1, 0, 0, 0));
            ASSERT_NE(g, nullptr);
            ASSERT_NE(g->getComponent<Nightlook>(), nullptr);
            engine.frame(1.0f / 60.0f);
            float darkest = 1e9f;
            for (MeshRenderer* r : g->getComponentsInChildren<MeshRenderer>(true)) {
                const std::string key = r->gameObject().transform().parent()->gameObject().name() +
                                        "/" + r->gameObject().name() + "/" +
                                        r->resolvedMaterial().name;
                const Color now = seen(*r);
                if (level == 3) {
                    day[key] = now;
                    continue;
                }
                ASSERT_TRUE(day.count(key)) << key;
                const Color before = day[key];
                const Material& m = r->resolvedMaterial();
                if (!m.lit || m.transparent) {
                    EXPECT_EQ(now, before) << key;
                    continue;
                }
                EXPECT_GT(luminance(now), luminance(before)) << key;
                darkest = std::min(darkest, luminance(now));
            }
            if (level == 2) {
                EXPECT_GT(darkest, 0.08f);  // no piece left near black
            }
        }
    }
    UIcontrol::Levelselected = 1;
}

}  // namespace
}  // namespace vantage::game
