#include "platform/backends/desktop/ImGuiLayer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <filesystem>

#include "platform/backends/desktop/DesktopError.h"

namespace platform::desktop {
namespace {

// The overlay's text is all of one size.
constexpr float kBakedSizes[] = {15};

}  // namespace

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No imgui.ini dropped into whatever folder the game was started from.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();

    // Glyphs drawn smaller than baked are sampled between texels: with more room round each
    // glyph, none picks up its neighbour's edge (a faint light line over outlined text).
    io.Fonts->TexGlyphPadding = 3;

    std::error_code error;
    hasInterfaceFont_ = std::filesystem::is_regular_file(kFontPath, error);
    if (hasInterfaceFont_) {
        for (float pixels : kBakedSizes) {
            ImFontConfig config;
            config.OversampleH = pixels <= 24 ? 2 : 1;
            config.OversampleV = 1;
            ImFont* font = io.Fonts->AddFontFromFileTTF(kFontPath, pixels, &config);
            if (font == nullptr) {
                hasInterfaceFont_ = false;
                break;
            }
            fonts_.push_back({pixels, font});
        }
    }
    if (!hasInterfaceFont_) {
        io.Fonts->Clear();
        fonts_.clear();
        ImFontConfig config;
        config.SizePixels = 13;
        fonts_.push_back({13, io.Fonts->AddFontDefault(&config)});
    }
    // The first font is the overlay's.
    io.FontDefault = fonts_.front().font;

    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        ImGui::DestroyContext();
        throw DesktopError("Dear ImGui cannot start on the SDL window");
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        throw DesktopError("Dear ImGui cannot start on OpenGL 3.3");
    }
}

ImGuiLayer::~ImGuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
}

void ImGuiLayer::NewFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::Render() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* ImGuiLayer::FontFor(float pixels) const {
    for (const BakedFont& baked : fonts_) {
        if (baked.pixels >= pixels * 0.95f)
            return baked.font;
    }
    return fonts_.back().font;
}

}  // namespace platform::desktop
