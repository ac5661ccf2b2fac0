#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/SceneManager.h"
#include "engine/render/HiddenFaces.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Levelshandler.h"
#include "game/level/UIcontrol.h"
#include "tests/support/FaceCheck.h"
#include "tests/support/LoadText.h"

namespace vantage::game {
namespace {

// The still boxes of the shipped day and night cities, cut as the renderer
// cuts them (per layer, plain opaque boxes square to the world): every face
// point in sight stays drawn, and a good part of the buildings' faces goes
// (the land and roads, hundreds of metres long, are left out of that count).
TEST(HiddenFacesContentTest, ShippedCitiesKeepEveryFaceInSight) {
    for (int level : {3, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Engine engine;
        UIcontrol::Levelselected = level;
        ASSERT_EQ(test::errorText(SceneManager::get().loadScene(Levelshandler::sceneOf(level))),
                  "");
        engine.runFrames(2, 1.0f / 60);
        std::map<int, std::vector<AxisBox>> layers;
        for (Component* c : engine.world().components()) {
            auto* r = dynamic_cast<MeshRenderer*>(c);
            if (!r || !r->isActiveAndEnabled() || r->mesh || r->primitive != Primitive::Box)
                continue;
            const Material& m = r->resolvedMaterial();
            if (m.transparent || m.texture) continue;
            AxisBox b;
            if (axisBoxOf(r->transform().localToWorldMatrix(), b))
                layers[r->gameObject().layer()].push_back(b);
        }
        test::FaceArea all;
        for (const auto& [layer, boxes] : layers) {
            const test::FaceArea a = test::checkVisiblePieces(boxes, 5, 60);
            all.faces += a.faces;
            all.kept += a.kept;
        }
        EXPECT_GT(all.faces, 0);
        EXPECT_LT(all.kept, all.faces * 0.7);
    }
}

}  // namespace
}  // namespace vantage::game
