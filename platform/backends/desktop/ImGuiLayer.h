#pragma once
// Dear ImGui over the window, for the debug overlay only (the game's interface is drawn by the
// game's own renderer): its context, the SDL2 and OpenGL3 backends, and the overlay's font.
//
// The font is DejaVu Sans Bold (fonts-dejavu-core) when it is installed, Dear ImGui's built-in
// font otherwise.

#include <vector>

struct ImFont;
struct SDL_Window;
union SDL_Event;

namespace platform::desktop {

class ImGuiLayer {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    ImGuiLayer(SDL_Window* window, void* glContext);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    void ProcessEvent(const SDL_Event& event);
    void NewFrame();
    // Draws what was built since NewFrame into the bound framebuffer.
    void Render();

    // The baked font closest above `pixels` (the largest when none is), to draw text of that size.
    ImFont* FontFor(float pixels) const;
    bool HasInterfaceFont() const { return hasInterfaceFont_; }

private:
    struct BakedFont {
        float pixels;
        ImFont* font;
    };
    std::vector<BakedFont> fonts_;
    bool hasInterfaceFont_ = false;
};

}  // namespace platform::desktop
