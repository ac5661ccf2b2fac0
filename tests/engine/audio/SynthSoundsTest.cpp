/*
 * Makes each named sound twice to check its samples, length and peak, then checks that the asset
 * cache hands out such clips by name.
 */
#include <gtest/gtest.h>

#include "engine/audio/SynthSounds.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace vantage::test {
namespace {

TEST(SynthSoundsTest, EverySoundIsAudibleDeterministicAndBelowFullScale) {
    ASSERT_EQ(SynthSounds::names().size(), 32u);
    for (const std::string& name : SynthSounds::names()) {
        auto a = SynthSounds::make(name);
        auto b = SynthSounds::make(name);
        ASSERT_NE(a, nullptr) << name;
        // Compared sample by sample, so a sound may not depend on random state carried over from
        // an earlier call.
        EXPECT_EQ(a->pcm(), b->pcm()) << name;
        EXPECT_GT(a->length(), 0.03f) << name;
        EXPECT_LT(a->peak(), 0.95f) << name;
        EXPECT_GT(a->peak(), 0.2f) << name;
    }
}

TEST(SynthSoundsTest, ClipsLoadAsAssetsByName) {
    auto clip = Assets::get<AudioClip>("rifle_shot");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "rifle_shot");
    EXPECT_EQ(Assets::get<AudioClip>("rifle_shot"), clip);  // cached
    Log::setCapture(true);
    // An unknown name gives null and leaves the name in the log.
    EXPECT_EQ(Assets::get<AudioClip>("kazoo"), nullptr);
    EXPECT_NE(Log::takeCaptured().find("kazoo"), std::string::npos);
    Log::setCapture(false);
}

}  // namespace
}  // namespace vantage::test
