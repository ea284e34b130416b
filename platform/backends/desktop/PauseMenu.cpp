/*
 * Builds the pause window anew in each frame it is open and reports the button pressed in that
 * frame. Resume closes the menu here, while Quit leaves it open and is left to the caller. Sizes
 * are multiplied by one scale taken from the display. The volume slider keeps its own number
 * between frames during a drag, because the stored setting changes only when the slider is
 * released.
 */
#include "platform/backends/desktop/PauseMenu.h"

#include <imgui.h>

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/backends/desktop/ModalWindow.h"

namespace platform::desktop {
namespace {

const ImVec4 kPanel{0.10f, 0.12f, 0.18f, 0.96f};
const ImVec4 kButton{0.25f, 0.55f, 0.95f, 1};
const ImVec4 kButtonHover{0.35f, 0.63f, 1, 1};
const ImVec4 kButtonDown{0.18f, 0.42f, 0.80f, 1};
const ImVec4 kQuit{0.80f, 0.30f, 0.28f, 1};

}  // namespace

PauseMenu::Choice PauseMenu::Draw(const ImGuiLayer& fonts, Audio* audio, Vector2 display) {
    if (!open_)
        return Choice::None;
    const float scale = modal::Scale(display);
    modal::DimBackdrop(display, 140);

    const ImVec2 panel(380 * scale, 392 * scale);
    modal::PushCentredWindowStyle(display, panel, kPanel, scale);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, 26 * scale);
    ImGui::PushStyleColor(ImGuiCol_Button, kButton);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, kButtonHover);
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, kButtonDown);
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, kButton);
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, kButtonHover);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, ImVec4(0.2f, 0.23f, 0.3f, 1));
    ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, ImVec4(0.25f, 0.28f, 0.36f, 1));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, ImVec4(0.28f, 0.32f, 0.4f, 1));

    Choice choice = Choice::None;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("Paused", nullptr, flags)) {
        const float width = ImGui::GetContentRegionAvail().x;
        const float titlePixels = 44 * scale;
        ImGui::PushFont(fonts.FontFor(titlePixels));
        // The font supplied may differ from the wanted size, so the window scale makes up the
        // rest: a 40 pixel font wanted at 44 gets 1.1.
        ImGui::SetWindowFontScale(titlePixels / ImGui::GetFontSize());
        // Measured after the font and scale are set, so the centring uses the width as drawn.
        const float titleWidth = ImGui::CalcTextSize("Paused").x;
        ImGui::SetCursorPosX((ImGui::GetWindowWidth() - titleWidth) * 0.5f);
        ImGui::TextUnformatted("Paused");
        // GetFontSize includes the window scale, so it must be back at 1 before the next size is
        // worked out.
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();

        const float pixels = 26 * scale;
        ImGui::PushFont(fonts.FontFor(pixels));
        ImGui::SetWindowFontScale(pixels / ImGui::GetFontSize());
        const ImVec2 button(width, 60 * scale);
        if (modal::BigButton("Resume", button, kButton))
            choice = Choice::Resume;
        SoundSettings sound = audio != nullptr ? audio->settings() : SoundSettings{};
        // The label tells the present state, not what a press will do. The null test comes after
        // the button so that it is still drawn without audio.
        if (modal::BigButton(sound.muted ? "Sound: off" : "Sound: on", button,
                             sound.muted ? ImVec4(0.35f, 0.37f, 0.42f, 1) : kButton) &&
            audio != nullptr)
            audio->ToggleMuted();
        ImGui::SetNextItemWidth(width);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8 * scale, 14 * scale));
        // Heard at once while dragging; stored when the slider is let go.
        if (!draggingVolume_)
            volumePercent_ = sound.volumePercent;
        // True in each frame the value changes; 35 goes to the output as 0.35 without touching the
        // settings.
        if (ImGui::SliderInt("##volume", &volumePercent_, 0, 100, "Volume %d%%") && audio != nullptr)
            audio->output().SetVolume(static_cast<float>(volumePercent_) / 100.0f);
        // Read by the next frame, which must not overwrite the dragged value with the stored one.
        // It refers to the last item, so it has to stay right after the slider.
        draggingVolume_ = ImGui::IsItemActive();
        // Holds for the one frame in which an edited slider is let go, so a drag is stored once.
        if (ImGui::IsItemDeactivatedAfterEdit() && audio != nullptr) {
            sound.volumePercent = volumePercent_;
            audio->ChangeSettings(sound);
        }
        ImGui::PopStyleVar();
        if (modal::BigButton("Quit", button, kQuit))
            choice = Choice::Quit;
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
    }
    // Dear ImGui wants End even when Begin returned false.
    ImGui::End();
    // Must match the eight colours and the one style variable pushed above; the frame padding is
    // already popped inside the window.
    ImGui::PopStyleColor(8);
    ImGui::PopStyleVar(1);
    modal::PopWindowStyle();
    if (choice == Choice::Resume)
        open_ = false;
    return choice;
}

}  // namespace platform::desktop
