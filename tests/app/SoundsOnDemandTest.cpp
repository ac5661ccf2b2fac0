/*
 * Starts level 3 in a headless session and asks the asset cache which clips exist, then loads the
 * menu in the same session and checks its music. The order matters: the menu's clips have to be
 * looked for before the menu is loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Session.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/SceneManager.h"
#include "game/level/UIcontrol.h"
#include "support/LevelOptions.h"
#include "support/TempDir.h"

namespace vantage::app {
namespace {

// Sounds are made as the content that names them loads: a level holds its
// own and not the menu's music, and nothing it names is missing.
TEST(SoundsOnDemandTest, ALevelMakesTheSoundsItNamesAndTheMenuItsMusic) {
    test::TempDir dir;
    Session session(test::levelOptions(3, 1, dir.str()));
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    for (int i = 0; i < 30; ++i)
        session.frame(1.0f / 60.0f);

    game::UIcontrol* ui = nullptr;
    // The cast result is assigned inside the condition, so the loop stops at the first match, and
    // without one ui ends up null and the next check reports it.
    for (Component* c : session.engine().world().components())
        if ((ui = dynamic_cast<game::UIcontrol*>(c))) break;
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(ui->Othersoundclips.empty());
    for (size_t i = 0; i < ui->Othersoundclips.size(); ++i)
        EXPECT_NE(ui->Othersoundclips[i], nullptr) << "interface sound " << i;
    // isLoaded is asked rather than loading the clip, since a load would create the very thing
    // being tested for.
    for (const char* name : {"ambience", "zoom_in", "footstep", "level_complete"})
        EXPECT_TRUE(Assets::isLoaded<AudioClip>(name)) << name;
    for (const char* name : {"menu_music", "selection_music"})
        EXPECT_FALSE(Assets::isLoaded<AudioClip>(name)) << name << " made in a level";

    ASSERT_TRUE(SceneManager::get().loadScene("Menu"));
    // One frame runs in the new scene before its objects are looked up.
    session.frame(1.0f / 60.0f);
    GameObject* music = GameObject::find("Menu/Music");
    ASSERT_NE(music, nullptr);
    auto* source = music->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), "menu_music");
    // A length above one second shows that the clip holds real sound and not just a name.
    EXPECT_GT(source->clip->length(), 1.0f);
}

}  // namespace
}  // namespace vantage::app
