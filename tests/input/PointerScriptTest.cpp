/*
 * Plays short pointer scripts through a World and checks what game code then reads from Input. The
 * fixture parses a script, installs it as the provider of the world's PointerInput service, and
 * steps the world; each step produces one frame of held, pressed and released flags with a
 * position. A script must therefore be installed before the step that should see it. Other tests
 * cover world points projected through the main camera, the place named in parse and load errors,
 * and the release that follows when the provider is removed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/PointerScript.h"

namespace platform {
namespace {

// One frame's pointer, written compactly for comparisons: "HPR@x,y" with '-' for flags not set.
std::string Describe(const PointerState& s) {
    std::string text;
    text += s.held ? 'H' : '-';
    text += s.pressed ? 'P' : '-';
    text += s.released ? 'R' : '-';
    return text + "@" + std::to_string(static_cast<int>(s.position.x)) + "," +
           std::to_string(static_cast<int>(s.position.y));
}

class PointerScriptTest : public ::testing::Test {
protected:
    // The name given to the parser is the one error messages start with. The projection may stay
    // empty as long as the script has no world points.
    void Play(std::string_view script, ScriptedPointer::WorldToScreen project = {}) {
        world.Service<PointerInput>().SetProvider(std::make_unique<ScriptedPointer>(
            PointerScript::Parse(script, "hand.pointer"), std::move(project)));
    }
    // Steps `frames` frames of `dt` and returns each frame's pointer as seen by game code.
    std::vector<std::string> Frames(int frames, float dt) {
        std::vector<std::string> seen;
        for (int i = 0; i < frames; ++i) {
            // The pointer is read after the step, so entry i holds the state of frame i + 1.
            world.Step(dt);
            seen.push_back(Describe(Input::pointer()));
        }
        return seen;
    }

    World world;
    // Initialised from the world, so it has to be declared after it.
    Scene& scene = world.CreateScene("Test");
};

TEST_F(PointerScriptTest, TimedActionsDriveHeldPressedAndReleasedOnTheirFrames) {
    Play(R"(# pick a hero and carry it
0.30 press 540 900
0.50 move 540 700   # drag up the screen
0.70 release
)");
    const std::vector<std::string> expected = {
        "---@0,0",      // 0.1
        "---@0,0",      // 0.2
        "HP-@540,900",  // 0.3: down in this frame
        "H--@540,900",  // 0.4
        "H--@540,700",  // 0.5
        "H--@540,700",  // 0.6
        "--R@540,700",  // 0.7: up in this frame, where it was
        "---@540,700",  // 0.8
    };
    // An action shows on the frame that reaches its time: with steps of 0.1 the press at 0.30
    // appears in the third entry. The release names no point and keeps the last one, 540,700.
    EXPECT_EQ(Frames(8, 0.1f), expected);
    EXPECT_TRUE(Input::GetPointerHeld() == false && Input::GetPointerUp() == false);
}

TEST_F(PointerScriptTest, FramesAndSameFrameTaps) {
    // Times ending in f count steps from 1, whatever the step length. Both actions of frame 2 fall
    // into one step, so the frame reports both edges but only the last position, 30,40; the press
    // point 10,20 is never seen.
    Play("2f press 10 20\n2f release 30 40\n4f press 50 60\n5f move 70 80\n");
    const std::vector<std::string> expected = {
        "---@0,0",
        "-PR@30,40",  // a tap inside one frame: both edges, not held
        "---@30,40", "HP-@50,60", "H--@70,80",
        "H--@70,80",  // the script has ended; the pointer stays down
    };
    EXPECT_EQ(Frames(6, 1.0f / 60), expected);
    EXPECT_TRUE(Input::GetPointerHeld());
}

TEST_F(PointerScriptTest, WorldPointsAreProjectedThroughTheMainCamera) {
    GameObject& o = scene.CreateObject("camera");
    o.transform().SetPosition({0, 10, 0});
    o.transform().SetRotation(math::Euler({90, 0, 0}));
    o.AddComponent<Camera>();
    // The camera is 10 units above the origin and looks straight down, so the origin lies on its
    // view axis and lands at the screen centre, 540,960.
    Play("0.1 press-world 0 0 0\n0.2 move-world 0 0 -100\n", Camera::MainWorldToScreen);
    world.Step(0.1f);
    EXPECT_NEAR(Input::pointerPosition().x, 540, 0.01f);
    EXPECT_NEAR(Input::pointerPosition().y, 960, 0.01f);
    EXPECT_TRUE(Input::GetPointerDown());
    // Projected when played: turned to look along -z, the camera shows the far ground point
    // below the centre of the screen.
    o.transform().SetRotation(math::Euler({0, 180, 0}));
    world.Step(0.1f);
    EXPECT_NEAR(Input::pointerPosition().x, 540, 0.01f);
    // Screen y grows upward. The point is 100 units ahead and 10 below the camera, so it must land
    // under the centre line.
    EXPECT_LT(Input::pointerPosition().y, 960);
}

TEST_F(PointerScriptTest, WorldPointWithoutACameraNamesTheLineAndColumn) {
    // The first line needs no camera and plays normally. The missing camera shows only when the
    // second line is played, so the error comes from the second step and not from parsing.
    Play("0.1 move 5 5\n0.2 press-world 0 0 0\n", Camera::MainWorldToScreen);
    world.Step(0.1f);
    try {
        world.Step(0.1f);
        FAIL() << "expected a PointerScriptError";
    } catch (const PointerScriptError& e) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. Column 5 is where the action begins, after the time and a space.
        EXPECT_EQ(std::string(e.what()).rfind("hand.pointer:2:5: ", 0), 0u) << e.what();
    }
}

TEST_F(PointerScriptTest, BadLinesAreRefusedWithFileLineAndColumn) {
    struct Case {
        const char* script;
        const char* error;  // the start of the message
    };
    // Lines and columns count from 1, and blank and comment lines count too, hence 4:1 for the
    // early release. A missing number is reported at the action, column 5, but a surplus one at
    // its own place, column 15.
    const Case cases[] = {
        {"0.1 press 1 2\n0.2 tap 3 4\n", "hand.pointer:2:5: unknown action 'tap'"},
        {"0.1 press 1\n", "hand.pointer:1:5: press: expected 2 numbers"},
        {"0.1 press-world 1 2\n", "hand.pointer:1:5: press-world: expected 3 numbers"},
        {"0.1 press 1 2 3\n", "hand.pointer:1:15: press: expected 2 numbers"},
        {"0.1 press 1 y\n", "hand.pointer:1:13: press y: expected a number, got 'y'"},
        {"abc press 1 2\n", "hand.pointer:1:1: time: expected a number, got 'abc'"},
        {"-1 press 1 2\n", "hand.pointer:1:1: time '-1' is negative"},
        {"\n# late\n0.5 press 1 2\n0.4 release\n", "hand.pointer:4:1: time '0.4' is before"},
        {"0.1 press 1 2\n0.2 press 1 2\n", "hand.pointer:2:5: press while the pointer is already down"},
        {"0.1 release\n", "hand.pointer:1:5: release while the pointer is up"},
        {"0.1 press 1 2\n5f release\n", "hand.pointer:2:1: time '5f': a script is timed either"},
        {"0f press 1 2\n", "hand.pointer:1:1: time '0f': expected a frame number from 1 up"},
        {"0.1\n", "hand.pointer:1:4: missing action"},
        {"0.1 press nan 2\n", "hand.pointer:1:11: press x: expected a number"},
    };
    for (const Case& c : cases) {
        try {
            PointerScript::Parse(c.script, "hand.pointer");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const PointerScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(PointerScript::Load("no/such/file.pointer"), PointerScriptError);
}

TEST(PointerScriptFile, AFileThatCannotBeReadIsNamedWithWhatIsWrong) {
    // A folder stands for every file that is not read (a FIFO, a device, one over the size cap).
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    try {
        PointerScript::Load(folder);
        ADD_FAILURE() << "a folder read as a pointer script";
    } catch (const PointerScriptError& e) {
        EXPECT_EQ(std::string(e.what()), folder.string() + ": pointer script: not a regular file");
    }
}

TEST_F(PointerScriptTest, WithoutAProviderThePointerComesUp) {
    Play("0.1 press 5 6\n");
    world.Step(0.1f);
    ASSERT_TRUE(Input::GetPointerHeld());
    // Removing the provider must not leave the button stuck down. The next step reports a release
    // at the last position, and the step after it clears that edge.
    world.Service<PointerInput>().SetProvider(nullptr);
    world.Step(0.1f);
    EXPECT_EQ(Describe(Input::pointer()), "--R@5,6");
    world.Step(0.1f);
    EXPECT_EQ(Describe(Input::pointer()), "---@5,6");
}

}  // namespace
}  // namespace platform
