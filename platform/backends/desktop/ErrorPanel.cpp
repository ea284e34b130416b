#include "platform/backends/desktop/ErrorPanel.h"

#include <imgui.h>

#include <algorithm>

#include "platform/backends/desktop/ImGuiLayer.h"

namespace platform::desktop {
namespace {

constexpr float kReferenceWidth = 540;
const ImVec4 kPanel{0.16f, 0.10f, 0.11f, 0.97f};
const ImVec4 kRetry{0.25f, 0.55f, 0.95f, 1};
const ImVec4 kQuit{0.80f, 0.30f, 0.28f, 1};

bool BigButton(const char* label, ImVec2 size, const ImVec4& color) {
    ImGui::PushStyleColor(ImGuiCol_Button, color);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                          ImVec4(color.x * 1.12f, color.y * 1.12f, color.z * 1.12f, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(color.x * 0.8f, color.y * 0.8f, color.z * 0.8f, 1));
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor(3);
    return clicked;
}

}  // namespace

ErrorPanel::Choice ErrorPanel::Draw(const ImGuiLayer& fonts, Vector2 display) {
    if (!open_)
        return Choice::None;
    const float scale = std::max(0.5f, std::min(display.x / kReferenceWidth, display.y / 960.0f));
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(display.x, display.y),
                                                  IM_COL32(0, 0, 0, 160));
    const ImVec2 panel(std::min(display.x - 24 * scale, 460 * scale), 0);
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(panel, ImGuiCond_Always);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kPanel);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 18 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 12 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(28 * scale, 24 * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 16 * scale));

    Choice choice = Choice::None;
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
    if (ImGui::Begin("Something went wrong", nullptr, flags)) {
        const float width = panel.x - 56 * scale;
        const float titlePixels = 36 * scale;
        ImGui::PushFont(fonts.FontFor(titlePixels));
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
        if (BigButton("Retry", button, kRetry))
            choice = Choice::Retry;
        if (BigButton("Quit", button, kQuit))
            choice = Choice::Quit;
        ImGui::SetWindowFontScale(1);
        ImGui::PopFont();
    }
    ImGui::End();
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(1);
    if (choice == Choice::Retry)
        open_ = false;
    return choice;
}

}  // namespace platform::desktop
