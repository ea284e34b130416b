/*
 * Shares the scale, backdrop, window style and buttons of the modals. Sizes derive from one scale
 * factor, and each style push has a matching pop.
 */
#include "platform/backends/desktop/ModalWindow.h"

#include <algorithm>

namespace platform::desktop::modal {
namespace {

constexpr float kReferenceWidth = 540;
constexpr float kReferenceHeight = 960;

}  // namespace

// The tighter axis decides, with a floor of 0.5: 1080 by 960 gives min(2, 1) = 1, and 270 by 240
// gives 0.5 rather than 0.25.
float Scale(Vector2 display) {
    return std::max(0.5f, std::min(display.x / kReferenceWidth, display.y / kReferenceHeight));
}

void DimBackdrop(Vector2 display, unsigned alpha) {
    // The background list is drawn beneath all Dear ImGui windows, so the modal itself stays
    // bright.
    ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(display.x, display.y),
                                                  IM_COL32(0, 0, 0, alpha));
}

void PushCentredWindowStyle(Vector2 display, ImVec2 size, const ImVec4& background, float scale) {
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, background);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 18 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 12 * scale);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(28 * scale, 24 * scale));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 16 * scale));
}

void PopWindowStyle() {
    // These counts must equal the pushes in PushCentredWindowStyle: four style variables and one
    // colour.
    ImGui::PopStyleVar(4);
    ImGui::PopStyleColor(1);
}

bool BigButton(const char* label, ImVec2 size, const ImVec4& color) {
    ImGui::PushStyleColor(ImGuiCol_Button, color);
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered,
                          ImVec4(color.x * 1.12f, color.y * 1.12f, color.z * 1.12f, 1));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(color.x * 0.8f, color.y * 0.8f, color.z * 0.8f, 1));
    const bool clicked = ImGui::Button(label, size);
    ImGui::PopStyleColor(3);
    return clicked;
}

}  // namespace platform::desktop::modal
