#pragma once
// A small battlefield made in code for the desktop tests: a green ground box, a red and a blue
// capsule unit (each a root at its feet with an Outline and an Animator, the body a child), a
// camera looking at them from behind and above, and a title label. Plus the runner, opened on a
// hidden window, and helpers to read the drawn pixels.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/log/CaptureLogSink.h"
#include "platform/render/MeshRenderer.h"

namespace desktop_test {

using namespace platform;

inline constexpr Color kGroundColor{0.42f, 0.62f, 0.34f, 1};
inline constexpr Color kRedColor{0.9f, 0.25f, 0.2f, 1};
inline constexpr Color kBlueColor{0.22f, 0.45f, 0.95f, 1};

struct Rgb {
    int r, g, b;
};

struct DesktopFixture : ::testing::Test {
    CaptureLogSink log;
    ScopedLogSink scoped{log};
    World world;
    Scene& scene = world.CreateScene("Desktop");
    desktop::DesktopRunner runner;
    Camera* camera = nullptr;
    GameObject* red = nullptr;
    GameObject* blue = nullptr;
    GameObject* ground = nullptr;

    void SetUp() override;

    // Objects of the scene.
    GameObject& MakeUnit(const std::string& name, const Vector3& feet, const Color& color);
    MeshRenderer& AddMesh(GameObject& object, PrimitiveMesh mesh, const Color& color,
                          const std::string& shader = "Lit");

    // Steps `frames` frames, draws, and reads the picture.
    desktop::RgbaImage StepAndCapture(int frames = 1);
    // The screen pixel (origin bottom-left) where a world point shows.
    Vector2 ScreenOf(const Vector3& world) const;
};

// The pixel at screen point `p` (origin bottom-left, as pointer positions).
Rgb PixelAt(const desktop::RgbaImage& image, Vector2 p);
bool Near(const Rgb& a, const Rgb& b, int tolerance);
// Mostly of one channel: that channel well above the other two.
bool Reddish(const Rgb& c);
bool Bluish(const Rgb& c);
bool Greenish(const Rgb& c);
std::string Describe(const Rgb& c);
Rgb ToRgb(const Color& c);

}  // namespace desktop_test
