/*
 * Registers three component types from different namespaces and access levels, then checks that
 * each is found by its bare class name and can be filled from a scene. Registration happens at
 * namespace scope, before the test body looks anything up. The test parses inline JSON, builds and
 * commits the scene, and reads the fields back from the components on the first root object.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Registry.h"
#include "engine/data/SceneLoader.h"

namespace vantage::test::registration {

// A struct keeps its members public after VANTAGE_COMPONENT.
struct OpenStruct : Component {
    VANTAGE_COMPONENT(OpenStruct)
    int count = 0;
    void Bump() { ++count; }
};

class Qualified : public Component {
public:
    float speed = 1.0f;

private:
    // Stands in the private part, after the public field, so the macro has to work whatever access
    // is in force around it.
    VANTAGE_COMPONENT(Qualified)
};

// Registered in its own namespace, as most are, with a private field.
class Hidden : public Component {
    VANTAGE_COMPONENT(Hidden)
public:
    int secret() const { return secret_; }

private:
    int secret_ = 0;
};

// Takes the address of a private member from outside the class, so the fact that this line
// compiles is itself part of the test.
VANTAGE_REGISTER(Hidden, [](auto& t) { t.field("secret", &Hidden::secret_); })

}  // namespace vantage::test::registration

// From the global namespace, with a qualified name...
VANTAGE_REGISTER(vantage::test::registration::Qualified,
                 [](auto& t) { t.field("speed", &vantage::test::registration::Qualified::speed); })

namespace vantage::test {

// ...and from a namespace around it, partly qualified.
VANTAGE_REGISTER(registration::OpenStruct, [](auto& t) {
    t.field("count", &registration::OpenStruct::count);
    t.op("Bump", &registration::OpenStruct::Bump);
})

namespace {

using registration::Hidden;
using registration::OpenStruct;
using registration::Qualified;

TEST(RegistrationTest, RegistersFromAnyNamespaceUnderTheUnqualifiedName) {
    Engine engine;
    for (const char* name : {"OpenStruct", "Qualified", "Hidden"}) {
        const TypeInfo* info = Registry::find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_EQ(info->name, name);
    }
    // The namespace is no part of the key, so two types with the same bare name would ask for the
    // same entry.
    EXPECT_EQ(Registry::find("vantage::test::registration::Qualified"), nullptr);

    const auto doc = parseJson(R"({"objects": [{"name": "A", "components": [
        {"type": "OpenStruct", "count": 4}, {"type": "Qualified", "speed": 2.5},
        {"type": "Hidden", "secret": 7}]}]})",
                               "inline.json");
    auto roots = SceneLoader::buildScene(doc.value(), "inline.json");
    ASSERT_TRUE(roots) << roots.error().what();
    // Building and committing are separate steps; the roots stay readable through the same result
    // afterwards.
    SceneLoader::commit(*roots);
    auto* open = roots->at(0)->getComponent<OpenStruct>();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->count, 4);
    // Goes through the registered operation name, not the C++ member: count was loaded as 4 and
    // becomes 5.
    EXPECT_TRUE(open->call("Bump"));
    EXPECT_EQ(open->count, 5);
    EXPECT_EQ(open->type().name, "OpenStruct");
    EXPECT_FLOAT_EQ(roots->at(0)->getComponent<Qualified>()->speed, 2.5f);
    EXPECT_EQ(roots->at(0)->getComponent<Hidden>()->secret(), 7);
}

}  // namespace
}  // namespace vantage::test
