#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/SceneLoader.h"
#include "engine/ui/Image.h"

namespace vantage {
namespace {

// An image's kind is authored inline, beside the component entry's own "type".
TEST(ImageDataTest, FilledImagesAreAuthoredInline) {
    Engine engine;
    const Json doc = Json::parse(R"({"objects": [{"name": "Bar", "components": [
        {"type": "Image", "imageType": "Filled", "fillAmount": 0.5}]}]})");
    const auto roots = SceneLoader::buildScene(doc, "inline.json").value();
    SceneLoader::commit(roots);
    const Image* image = roots.at(0)->getComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->imageType, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.5f);
}

}  // namespace
}  // namespace vantage
