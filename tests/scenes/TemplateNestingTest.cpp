// Templates that each place the next three times: a scene placing the first nests too deep, one
// placing a middle one makes too many objects. Both are refused with the error, file and place the
// object-by-object parse finds, whether or not the parse had to build the objects before them.

#include <gtest/gtest.h>

#include "platform/json/AssetError.h"
#include "platform/scenes/SceneParser.h"
#include "tests/scenes/SceneTestComponents.h"
#include "tests/scenes/TemplateChain.h"

namespace scenes_test {
namespace {

class TemplateNestingTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterTestComponents(registry); }

    std::string Refusal(const std::string& name) {
        const AssetRoot root(chain.dir());
        SceneParser parser(root, registry);
        try {
            parser.Parse(root.Resolve("Assets/Templates/" + name + ".skene"));
        } catch (const AssetError& e) {
            return e.what();
        }
        return "(read)";
    }

    TemplateChain chain{"skyhand-nesting"};
    ComponentRegistry registry;
};

TEST_F(TemplateNestingTest, TooDeepOrTooManyIsRefusedWhereTheParseWouldStop) {
    const std::string templates = (chain.dir() / "Templates").string();
    EXPECT_EQ(Refusal("T0"),
              templates + "/T16.skene:1:60: GameObject.template: templates nested more than 16 deep");
    EXPECT_EQ(Refusal("T8"),
              templates + "/T24.skene:1:16: GameObject: more than 100000 objects in one scene");
    // 3^8 copies of the last template and the ones above them: well within both limits.
    EXPECT_EQ(Refusal("T16"), "(read)");
}

}  // namespace
}  // namespace scenes_test
