/*
 * Exercises how a MeshRenderer moves between a shared material asset and an instance of its own.
 * The fixture registers two in-memory materials in the world's MaterialLibrary under project
 * paths, and MakeRenderer builds renderers that name one of them by path. The tests then change
 * colours, swap materials and copy objects, comparing addresses to tell the shared asset from an
 * instance.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/json/AssetError.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"

namespace {

using namespace platform;

struct RendererFixture : ::testing::Test {
    World world;
    // A reference into world, so world must be declared first.
    Scene& scene = world.CreateScene("Level");
    std::shared_ptr<Material> body = std::make_shared<Material>("Body", "Lit");
    std::shared_ptr<Material> hostage = std::make_shared<Material>("Hostage", "Lit");

    void SetUp() override {
        body->SetColor("_BaseColor", {1, 1, 1, 1});
        hostage->SetColor("_BaseColor", {0.5f, 0.5f, 1, 1});
        auto& library = world.Service<MaterialLibrary>();
        library.Add("Assets/Materials/Body.mat", body);
        library.Add("Assets/Materials/Hostage.mat", hostage);
    }

    // Made the way the scene loader makes it: fields first, then OnCreate.
    MeshRenderer& MakeRenderer(const std::string& name, const std::string& material) {
        auto& r = static_cast<MeshRenderer&>(
            scene.CreateObject(name).AddComponentUncreated(std::make_unique<MeshRenderer>()));
        // OnCreate is what turns the path into a material, so the path has to be set before it
        // runs; a path set afterwards would not be seen by that call.
        r.materialPath = material;
        r.OnCreate();
        return r;
    }
};

TEST_F(RendererFixture, OwnInstanceChangesOnlyThisRenderer) {
    MeshRenderer& a = MakeRenderer("a", "Assets/Materials/Body.mat");
    MeshRenderer& b = MakeRenderer("b", "assets/Materials/Body.mat");
    EXPECT_EQ(a.sharedMaterial(), body.get());
    EXPECT_EQ(b.sharedMaterial(), body.get());

    // The first call copies the shared asset; from then on sharedMaterial() gives the copy too,
    // while b still points at body.
    Material& own = a.material();
    EXPECT_TRUE(own.IsInstance());
    EXPECT_EQ(own.name(), "Body (Instance)");
    EXPECT_EQ(&a.material(), &own);  // made once
    EXPECT_EQ(a.sharedMaterial(), &own);

    a.SetColor("_BaseColor", {0, 0, 0, 0.5f});
    EXPECT_EQ(a.GetColor("_BaseColor"), (Color{0, 0, 0, 0.5f}));
    EXPECT_EQ(body->GetColor("_BaseColor"), (Color{1, 1, 1, 1}));
    // Read through sharedMaterial(), because asking b itself for a colour would give it an
    // instance and break the next check.
    EXPECT_EQ(b.sharedMaterial()->GetColor("_BaseColor"), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(b.HasOwnMaterial());
}

TEST_F(RendererFixture, SetMaterialSwapsAndDropsTheOwnInstance) {
    MeshRenderer& r = MakeRenderer("unit", "Assets/Materials/Body.mat");
    r.SetColor("_BaseColor", {1, 0, 0, 1});

    r.SetMaterial("Assets/Materials/Hostage.mat");
    EXPECT_FALSE(r.HasOwnMaterial());
    EXPECT_EQ(r.sharedMaterial(), hostage.get());
    EXPECT_EQ(r.materialPath, "Assets/Materials/Hostage.mat");

    // Back to the body: the shared asset, not the red instance made before.
    r.SetMaterial(body);
    EXPECT_EQ(r.sharedMaterial(), body.get());
    EXPECT_EQ(r.GetColor("_BaseColor"), (Color{1, 1, 1, 1}));
    // sharedMaterial() was still body two lines up, so it is the GetColor call in between that
    // made this instance: reading a colour through the renderer is enough.
    EXPECT_TRUE(r.HasOwnMaterial());

    // Handing the renderer its own instance keeps it as its own.
    Material* own = &r.material();
    // The handle is the renderer's own instance. Were it taken for a shared asset, the next
    // material() would copy it again and return another address.
    r.SetMaterial(r.sharedMaterialHandle());
    EXPECT_EQ(&r.material(), own);
}

TEST_F(RendererFixture, NoMaterialGivesAnEmptyOwnInstanceAndBadPathsFailAtCreation) {
    MeshRenderer& none = MakeRenderer("none", "");
    EXPECT_EQ(none.sharedMaterial(), nullptr);
    EXPECT_EQ(none.material().shader, "Lit");
    EXPECT_TRUE(none.material().colors().empty());

    // The path is first used in OnCreate, so the error comes out of MakeRenderer.
    EXPECT_THROW(MakeRenderer("bad", "Assets/Materials/DoesNotExist.mat"), AssetError);
}

TEST_F(RendererFixture, CopiesOfATemplateShareTheAssetNotTheTemplatesInstance) {
    MeshRenderer& original = MakeRenderer("template", "Assets/Materials/Body.mat");
    GameObject& copy = world.Instantiate(original.gameObject());
    MeshRenderer* copied = copy.GetComponent<MeshRenderer>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->sharedMaterial(), body.get());
    copied->SetColor("_BaseColor", {0, 0, 0, 1});
    EXPECT_EQ(original.sharedMaterial()->GetColor("_BaseColor"), (Color{1, 1, 1, 1}));
}

}  // namespace
