/*
 * Checks that the static Prefs calls reach the PreferenceStore the current Engine provides, and
 * that without one they work on memory belonging to that Engine. An Engine has to exist before the
 * first Prefs call, since the store is looked up among its services.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Prefs.h"

namespace vantage::test {
namespace {

TEST(PrefsTest, UsesTheProvidedStore) {
    Engine engine;
    auto store = std::make_shared<MemoryPreferenceStore>();
    store->setInt("Totalcashquillfen", 40);
    engine.services().provide<PreferenceStore>(store);
    EXPECT_EQ(Prefs::getInt("Totalcashquillfen"), 40);
    Prefs::setString("IsRated", "true");
    EXPECT_EQ(store->getString("IsRated"), "true");
    EXPECT_TRUE(Prefs::hasKey("IsRated"));
}

TEST(PrefsTest, WithoutAStoreFallsBackToMemoryPerEngineAndSaysSoOnce) {
    Log::setCapture(true);
    {
        Engine engine;
        Prefs::setInt("k", 5);
        EXPECT_EQ(Prefs::getInt("k"), 5);
        EXPECT_EQ(Prefs::getString("s", "def"), "def");
    }
    // Taken before the second engine runs, so a notice logged by that engine cannot count as a
    // repeat.
    const std::string log = Log::takeCaptured();
    {
        Engine next;  // a fresh engine starts without the last one's values
        EXPECT_FALSE(Prefs::hasKey("k"));
    }
    Log::setCapture(false);
    const auto first = log.find("no store provided");
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from first + 1 skips the notice already found.
    EXPECT_EQ(log.find("no store provided", first + 1), std::string::npos) << log;
}

}  // namespace
}  // namespace vantage::test
