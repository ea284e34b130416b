/*
 * Builds the scene the desktop tests draw and turns captured frames into colours they can judge.
 * SetUp opens the window, attaches the world and fills the scene; a test then steps and captures,
 * projects a world point with ScreenOf and reads that spot with PixelAt. ScreenOf goes through the
 * camera pointer, so it works only after SetUp has run to its end.
 */
#include "DesktopTestScene.h"

#include <cstdlib>

#include "platform/animation/Animator.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/render/Outline.h"

namespace desktop_test {

void DesktopFixture::SetUp() {
    // No display server needed: Mesa draws through EGL into SDL's offscreen windows.
    setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/0);
    desktop::DesktopConfig config;
    config.hidden = true;
    config.vsync = false;
    config.paceToWallClock = false;
    try {
        runner.Open(config);
    } catch (const desktop::DesktopError& e) {
        // The skip returns from SetUp with the camera and object pointers still null; GoogleTest
        // then leaves the test body out.
        GTEST_SKIP() << "no OpenGL 3.3 context on this machine (" << e.what() << ")";
    }
    runner.Attach(world);

    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.transform().SetPosition({0, 6, 8});
    cameraObject.transform().LookAt({0, 0.8f, 0});
    camera = &cameraObject.AddComponent<Camera>();
    camera->fieldOfView = 50;

    ground = &scene.CreateObject("Ground");
    // One unit high and centred at -0.5, the box has its top at height 0, where the units' feet
    // stand.
    ground->transform().SetPosition({0, -0.5f, -4});
    ground->transform().SetLocalScale({14, 1, 30});
    AddMesh(*ground, PrimitiveMesh::Box, kGroundColor);

    red = &MakeUnit("Red", {-1.5f, 0, 0}, kRedColor);
    blue = &MakeUnit("Blue", {1.5f, 0, 0}, kBlueColor);
}

GameObject& DesktopFixture::MakeUnit(const std::string& name, const Vector3& feet, const Color& color) {
    GameObject& root = scene.CreateObject(name);
    root.transform().SetPosition(feet);
    Outline& outline = root.AddComponent<Outline>();
    outline.color = {1, 1, 1, 1};
    outline.width = 3;
    Animator& animator = root.AddComponent<Animator>();
    animator.floatParameters = {"Speed"};
    animator.triggerParameters = {"Attack", "Die"};
    GameObject& body = scene.CreateObject(name + "Body", &root);
    body.transform().SetLocalPosition({0, 1, 0});
    AddMesh(body, PrimitiveMesh::Capsule, color);
    return root;
}

MeshRenderer& DesktopFixture::AddMesh(GameObject& object, PrimitiveMesh mesh, const Color& color,
                                      const std::string& shader) {
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = mesh;
    // Each call makes its own material, so recolouring one mesh leaves the others alone.
    auto material = std::make_shared<Material>(object.name, shader);
    material->SetColor("_BaseColor", color);
    renderer.SetMaterial(material);
    return renderer;
}

desktop::RgbaImage DesktopFixture::StepAndCapture(int frames) {
    // Every step is rendered, but only the last picture is read back.
    for (int i = 0; i < frames; ++i) {
        world.Step();
        runner.Render(world);
    }
    return runner.CaptureFrame();
}

Vector2 DesktopFixture::ScreenOf(const Vector3& point) const {
    const Vector3 p = camera->WorldToScreenPoint(point);
    return {p.x, p.y};
}

Rgb PixelAt(const desktop::RgbaImage& image, Vector2 p) {
    // Points outside the picture read the nearest edge pixel. Rows count from the top, so in a 960
    // high image y 950 is row 9.
    const int x = std::clamp(static_cast<int>(p.x), 0, image.width - 1);
    const int row = std::clamp(image.height - 1 - static_cast<int>(p.y), 0, image.height - 1);
    const std::size_t at = (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                            static_cast<std::size_t>(x)) *
                           4;
    return {image.pixels[at], image.pixels[at + 1], image.pixels[at + 2]};
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool Reddish(const Rgb& c) {
    return c.r > 120 && c.r > c.g * 2 && c.r > c.b * 2;
}
bool Bluish(const Rgb& c) {
    // Looser on green than on red, because the blue unit's own colour, (56, 115, 242), carries
    // much green.
    return c.b > 120 && c.b > c.r * 1.6 && c.b > c.g * 1.3;
}
bool Greenish(const Rgb& c) {
    return c.g > 80 && c.g > c.r * 1.2 && c.g > c.b * 1.3;
}

std::string Describe(const Rgb& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

Rgb ToRgb(const Color& c) {
    // Adding 0.5 rounds to nearest: 0.85 gives 216.75 and becomes 217. Alpha is dropped.
    return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f),
            static_cast<int>(c.b * 255 + 0.5f)};
}

}  // namespace desktop_test
