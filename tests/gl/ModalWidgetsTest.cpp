// The modal windows' widgets worked by a pointer, frame by frame, without a window: which press
// clicks a button, and the pause menu's volume, heard while dragged and kept when let go.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/backends/gl/FontAtlas.h"
#include "platform/backends/gl/ModalWindow.h"
#include "platform/backends/gl/PauseMenu.h"
#include "platform/backends/gl/UiBatch.h"

namespace {

using namespace platform;
using gl::modal::ModalPointer;

constexpr Vector2 kScreen{540, 960};

// One frame of the pointer: where it is (window pixels, y down) and what the button did.
struct Frame {
    Vector2 at;
    bool held;
    bool pressed = false;
    bool released = false;
};

ModalPointer PointerOf(const Frame& f) {
    return {{f.held, f.pressed, f.released, Vector2(f.at.x, kScreen.y - f.at.y)}, true};
}

struct ClickCase {
    const char* name;
    std::vector<Frame> frames;
    int clicks;
};

class ButtonPresses : public ::testing::TestWithParam<ClickCase> {};

// The button covers x 100..300, y 400..460.
constexpr Vector2 kOn{200, 430};
constexpr Vector2 kOff{200, 600};

TEST_P(ButtonPresses, ClickWhenAPressThatBeganOnTheButtonEndsOnIt) {
    const std::unique_ptr<gl::FontAtlas> font = gl::FontAtlas::BuiltIn();
    gl::UiBatch batch;
    gl::modal::Widgets widgets;
    int clicks = 0;
    for (const Frame& frame : GetParam().frames) {
        batch.Begin(kScreen, {540, 960});
        widgets.Begin(batch, *font, PointerOf(frame));
        clicks += widgets.Button(0, {100, 400}, {200, 60}, "Resume", 26, {0.25f, 0.55f, 0.95f, 1}, 12);
    }
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, ButtonPresses,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnIt", {{kOn, true, true}, {kOn, true}, {kOn, false, false, true}}, 1},
        ClickCase{"BothBetweenTwoFrames", {{kOff, false}, {kOn, false, true, true}, {kOn, false}}, 1},
        ClickCase{"BackOnItBeforeTheRelease",
                  {{kOn, true, true}, {kOff, true}, {kOn, true}, {kOn, false, false, true}},
                  1},
        ClickCase{"ReleasedOffIt", {{kOn, true, true}, {kOff, true}, {kOff, false, false, true}}, 0},
        ClickCase{"BeganOffIt", {{kOff, true, true}, {kOn, true}, {kOn, false, false, true}}, 0},
        ClickCase{"StillHeld", {{kOn, true, true}, {kOn, true}, {kOn, true}}, 0},
        ClickCase{
            "TwoClicks",
            {{kOn, true, true}, {kOn, false, false, true}, {kOn, true, true}, {kOn, false, false, true}},
            2}),
    [](const auto& info) { return std::string(info.param.name); });

// Remembers what reached the sound device.
class VolumeProbe final : public AudioOutput {
public:
    explicit VolumeProbe(float& volume) : volume_(volume) {}
    void Play(std::string_view) override {}
    void PlayMusic(std::string_view) override {}
    void StopMusic() override {}
    void SetVolume(float volume) override { volume_ = volume; }
    void SetMuted(bool) override {}

private:
    float& volume_;
};

TEST(PauseMenuVolume, IsHeardWhileDraggedAndKeptWhenLetGo) {
    const std::unique_ptr<gl::FontAtlas> font = gl::FontAtlas::BuiltIn();
    gl::UiBatch batch;
    Audio audio;
    float heard = -1;
    audio.SetOutput(std::make_unique<VolumeProbe>(heard));
    SoundSettings settings = audio.settings();
    settings.volumePercent = 80;
    audio.ChangeSettings(settings);
    gl::PauseMenu menu;
    menu.Open();
    // On a 540 x 960 screen the panel is 380 x 392 from (80, 284): the title from y 308, Resume
    // from 368, Sound from 444, the slider from 520 to 574 (its track from x 108 to 432).
    const float y = 547;
    const auto frame = [&](const Frame& f) {
        batch.Begin(kScreen, {540, 960});
        return menu.Draw(batch, *font, PointerOf(f), &audio);
    };
    frame({{400, y}, false});
    frame({{120, y}, true, true});  // pressed near the track's left end
    EXPECT_NEAR(heard, 0.0f, 0.01f) << "heard at once";
    EXPECT_EQ(audio.settings().volumePercent, 80) << "not kept while dragging";
    frame({{270, y}, true});
    EXPECT_NEAR(heard, 0.5f, 0.02f);
    frame({{270, y}, false, false, true});
    EXPECT_NEAR(audio.settings().volumePercent, 50, 2) << "kept when let go";
    EXPECT_TRUE(menu.IsOpen());

    // Resume closes the menu.
    frame({{270, 398}, true, true});
    EXPECT_EQ(frame({{270, 398}, false, false, true}), gl::PauseMenu::Choice::Resume);
    EXPECT_FALSE(menu.IsOpen());
}

}  // namespace
