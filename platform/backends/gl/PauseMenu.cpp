/*
 * Draws the open menu and handles its input in one pass, from the top row down: each row is drawn
 * at y, its result acted on, and y moved past it. Resume closes the menu here and is also
 * returned, while Quit is only returned for the caller to act on. The sound settings are read
 * afresh each frame, but during a drag volumePercent_ holds the slider's own value.
 */
#include "platform/backends/gl/PauseMenu.h"

#include <cmath>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/backends/gl/UiBatch.h"

namespace platform::gl {
namespace {

const Color kPanel{0.10f, 0.12f, 0.18f, 0.96f};
const Color kButton{0.25f, 0.55f, 0.95f, 1};
const Color kMuted{0.35f, 0.37f, 0.42f, 1};
const Color kQuit{0.80f, 0.30f, 0.28f, 1};

// Ids within widgets_: they must differ from each other and from -1, which there means that no
// widget is pressed.
enum Widget { kResume, kSound, kVolume, kQuitButton };

}  // namespace

PauseMenu::Choice PauseMenu::Draw(UiBatch& batch, const FontAtlas& font, const modal::ModalPointer& pointer,
                                  Audio* audio) {
    if (!open_)
        return Choice::None;
    const float scale = modal::Scale(batch.window());
    modal::DimBackdrop(batch, 140);
    const Vector2 panel(380 * scale, 392 * scale);
    const Vector2 origin = modal::DrawCentredPanel(batch, panel, kPanel, scale);
    const Vector2 padding(28 * scale, 24 * scale);
    const float spacing = 16 * scale;
    const float width = panel.x - padding.x * 2;
    const float rounding = 12 * scale;
    widgets_.Begin(batch, font, pointer);

    // Rows top to bottom, each starting on a whole pixel.
    float y = origin.y + padding.y;
    const auto next = [&](float height) { y = std::floor(y + height + spacing); };
    const float titlePixels = 44 * scale;
    const float titleWidth = modal::TextWidth(font, titlePixels, "Paused");
    batch.Text(font, titlePixels, {std::floor(origin.x + (panel.x - titleWidth) * 0.5f), y}, {1, 1, 1, 1},
               "Paused");
    next(titlePixels);

    Choice choice = Choice::None;
    const float pixels = 26 * scale;
    const Vector2 button(width, 60 * scale);
    const float x = std::floor(origin.x + padding.x);
    if (widgets_.Button(kResume, {x, y}, button, "Resume", pixels, kButton, rounding))
        choice = Choice::Resume;
    next(button.y);
    // A local copy: changing it below has no effect until it is handed to ChangeSettings.
    SoundSettings sound = audio != nullptr ? audio->settings() : SoundSettings{};
    // Button stands before the null check because the call also draws; swapped, the button would
    // vanish when there is no audio.
    if (widgets_.Button(kSound, {x, y}, button, sound.muted ? "Sound: off" : "Sound: on", pixels,
                        sound.muted ? kMuted : kButton, rounding) &&
        audio != nullptr)
        audio->ToggleMuted();
    next(button.y);

    // Heard at once while dragging; stored when the slider is let go.
    if (!draggingVolume_)
        volumePercent_ = sound.volumePercent;
    const std::string label = "Volume " + std::to_string(volumePercent_) + "%";
    bool released = false;
    const int before = volumePercent_;
    const Vector2 slider(width, pixels + 28 * scale);
    volumePercent_ = widgets_.Slider(kVolume, {x, y}, slider, volumePercent_, label, pixels, 26 * scale,
                                     rounding, draggingVolume_, released);
    if (volumePercent_ != before && audio != nullptr)
        audio->output().SetVolume(static_cast<float>(volumePercent_) / 100.0f);
    // Compared with the setting, not with `before`: on the frame of the release the value may not
    // have moved since the last one, yet still needs storing.
    if (released && audio != nullptr && volumePercent_ != sound.volumePercent) {
        sound.volumePercent = volumePercent_;
        audio->ChangeSettings(sound);
    }
    next(slider.y);

    if (widgets_.Button(kQuitButton, {x, y}, button, "Quit", pixels, kQuit, rounding))
        choice = Choice::Quit;
    if (choice == Choice::Resume)
        open_ = false;
    return choice;
}

}  // namespace platform::gl
