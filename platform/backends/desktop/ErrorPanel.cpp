/*
 * Builds one centred modal window with a title, the wrapped message and two stacked buttons, from
 * scratch on each frame the panel is open. The window style and both fonts are pushed and popped
 * in pairs. A press on Retry clears the open flag here, while Quit leaves it set and is only
 * reported to the caller.
 */
#include "platform/backends/desktop/ErrorPanel.h"

#include <imgui.h>

#include <algorithm>

#include "platform/backends/desktop/ImGuiLayer.h"
#include "platform/backends/desktop/ModalWindow.h"

namespace platform::desktop {
namespace {

const ImVec4 kPanel{0.16f, 0.10f, 0.11f, 0.97f};
const ImVec4 kRetry{0.25f, 0.55f, 0.95f, 1};
const ImVec4 kQuit{0.80f, 0.30f, 0.28f, 1};

}  // namespace

ErrorPanel::Choice ErrorPanel::Draw(const ImGuiLayer& fonts, Vector2 display) {
    if (!open_)
        return Choice::None;
    const float scale = modal::Scale(display);
    modal::DimBackdrop(display, 160);
    const ImVec2 panel(std::min(display.x - 24 * scale, 460 * scale), 0);
    modal::PushCentredWindowStyle(display, panel, kPanel, scale);

    Choice choice = Choice::None;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("Something went wrong", nullptr, flags)) {
        // Takes off the 28 * scale of padding that PushCentredWindowStyle sets on each side: a 460
        // wide panel leaves 404.
        const float width = panel.x - 56 * scale;
        const float titlePixels = 36 * scale;
        ImGui::PushFont(fonts.FontFor(titlePixels));
        // Stretches the baked font to the exact size: 36 pixels from a font baked at 40 gives a
        // factor of 0.9.
        ImGui::SetWindowFontScale(titlePixels / ImGui::GetFontSize());
        ImGui::TextUnformatted("The game cannot go on");
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();

        const float pixels = 20 * scale;
        ImGui::PushFont(fonts.FontFor(pixels));
        ImGui::SetWindowFontScale(pixels / ImGui::GetFontSize());
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::TextUnformatted(message_.c_str());
        ImGui::PopTextWrapPos();
        const ImVec2 button(width, 56 * scale);
        if (modal::BigButton("Retry", button, kRetry))
            choice = Choice::Retry;
        if (modal::BigButton("Quit", button, kQuit))
            choice = Choice::Quit;
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
    }
    // Dear ImGui wants End() even when Begin() returned false.
    ImGui::End();
    modal::PopWindowStyle();
    if (choice == Choice::Retry)
        open_ = false;
    return choice;
}

}  // namespace platform::desktop
