#include "editor/EditorWindow.h"

#include <SDL2/SDL_scancode.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/LevelChecks.h"
#include "editor/LevelEditor.h"
#include "editor/StartView.h"
#include "editor/WindowTrial.h"
#include "editor/WorldGround.h"
#include "platform/backends/desktop/DebugDraw.h"
#include "platform/backends/desktop/DesktopError.h"
#include "platform/backends/desktop/DesktopRunner.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/components/PhysicsWorld.h"

namespace editor {

namespace {

using platform::Color;
using platform::Vector3;

constexpr const char* kPalette[] = {"HeroSword",  "HeroArcher",  "HostageSword",
                                    "EnemySword", "EnemyArcher", "Bomber"};
constexpr float kUnitRadius = 0.45f;
constexpr float kPickRadius = 0.7f;

Color ColourOf(const std::string& templateName) {
    if (templateName.starts_with("Hostage"))
        return {0.75f, 0.75f, 0.75f, 1};
    if (templateName.starts_with("Hero"))
        return {0.3f, 0.55f, 1, 1};
    return {1, 0.45f, 0.2f, 1};
}

struct WindowState {
    int palette = 0;
    std::string selected;
    bool dragging = false;
    int viewStep = 0;
    std::string message;
    std::vector<UnitFault> faults;
    std::unique_ptr<LevelChecks> checks;
    bool dirty = false;
    std::unique_ptr<WindowTrial> trial;  // the game playing the edited level in this window
    std::string lastTrial;               // how the last try ended
};

// F5 or Play: the edited level, as it stands, played by the game in this window.
void StartTrial(WindowState& state, LevelEditor& level, platform::desktop::DesktopRunner& desktop,
                platform::World& editorWorld, std::ostream& out) {
    if (state.trial)
        return;
    desktop.Detach(editorWorld);
    try {
        state.trial = std::make_unique<WindowTrial>(level, desktop);
        state.dragging = false;
        desktop.overlay().SetVisible(false);
        out << "skyhand edit: playing level " << level.level() << (state.dirty ? " as edited, not saved" : "")
            << " in this window" << std::endl;
    } catch (const std::exception& e) {
        desktop.Attach(editorWorld);
        state.message = std::string("cannot play: ") + e.what();
    }
}

// After the game's frame: once the try is over the window is the editor's again.
void FollowTrial(WindowState& state, LevelEditor& level, platform::desktop::DesktopRunner& desktop,
                 platform::World& editorWorld, std::ostream& out) {
    if (!state.trial || !state.trial->outcome())
        return;
    state.lastTrial = "Level " + std::to_string(level.level()) + (state.dirty ? " (unsaved)" : "") + ": " +
                      state.trial->outcome()->Describe();
    out << "skyhand edit: tried " << state.lastTrial << std::endl;
    state.message.clear();
    state.trial.reset();
    desktop.Attach(editorWorld);
}

// The only panel while the game has the window: how to come back.
void DrawTrialPanel(WindowState& state) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(viewport->Size.x * 0.5f, viewport->Size.y - 8), ImGuiCond_Always,
                            ImVec2(0.5f, 1));
    ImGui::SetNextWindowBgAlpha(0.5f);
    ImGui::Begin("Trying the level", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::TextUnformatted("F5, or Esc then Quit: back to the editor");
    ImGui::End();
    if (ImGui::IsKeyPressed(SDL_SCANCODE_F5, false))
        state.trial->Stop();
}

// Where the pointer's ray meets the ground, or none over the sky.
std::optional<Vector3> GroundUnderPointer() {
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return std::nullopt;
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(platform::Input::pointerPosition()), 1000,
                                    platform::physics::LayerMask::GetMask({"Ground"}), hit))
        return std::nullopt;
    return hit.point;
}

std::string UnitNear(LevelEditor& level, const Vector3& point) {
    std::string best;
    float bestDistance = kPickRadius;
    for (const UnitView& unit : level.Units()) {
        const float d = std::hypot(unit.position.x - point.x, unit.position.z - point.z);
        if (d < bestDistance) {
            bestDistance = d;
            best = unit.id;
        }
    }
    return best;
}

// Runs one change, keeping what went wrong for the status line instead of leaving the window.
template <class Change>
void Try(WindowState& state, LevelEditor& level, Change change) {
    try {
        change();
        state.message.clear();
        state.dirty = true;
    } catch (const std::exception& e) {
        state.message = e.what();
    }
    state.faults = state.checks->Check(level);
}

// Called inside the interface's frame, after the panels: whether the pointer is over a panel is
// known for this very frame (a click made as the mouse arrives over a button is the button's).
void HandlePointer(WindowState& state, LevelEditor& level) {
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || ImGui::IsAnyItemActive())
        return;
    const std::optional<Vector3> point = GroundUnderPointer();
    if (platform::Input::GetPointerDown() && point) {
        const std::string near = UnitNear(level, *point);
        if (!near.empty()) {
            state.selected = near;
            state.dragging = true;
        } else {
            Try(state, level,
                [&] { state.selected = level.Place(kPalette[state.palette], point->x, point->z); });
        }
    }
    if (platform::Input::GetPointerUp() && state.dragging) {
        state.dragging = false;
        if (point) {
            for (const UnitView& unit : level.Units()) {
                const bool moved = unit.id == state.selected &&
                                   std::hypot(unit.position.x - point->x, unit.position.z - point->z) > 0.05f;
                if (moved)
                    Try(state, level, [&] { level.Move(state.selected, point->x, point->z); });
            }
        }
    }
}

// Keys by SDL scancode: the Dear ImGui of Debian 12 (1.86) indexes its keys so and names only
// the text editing ones.
void HandleKeys(WindowState& state, LevelEditor& level, platform::desktop::DesktopRunner& desktop,
                platform::World& editorWorld, std::ostream& out) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantCaptureKeyboard)
        return;
    if (ImGui::IsKeyPressed(SDL_SCANCODE_DELETE) && !state.selected.empty()) {
        Try(state, level, [&] { level.Delete(state.selected); });
        state.selected.clear();
    }
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_Z))
        Try(state, level, [&] { level.Undo(); });
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_Y))
        Try(state, level, [&] { level.Redo(); });
    if (ImGui::IsKeyPressed(SDL_SCANCODE_F5, false))
        StartTrial(state, level, desktop, editorWorld, out);
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_S)) {
        Try(state, level, [&] { level.Save(); });
        if (state.message.empty()) {
            state.message = "saved level " + std::to_string(level.level());
            state.dirty = false;
        }
    }
}

void DrawPanels(WindowState& state, LevelEditor& level, platform::desktop::DesktopRunner& desktop,
                platform::World& editorWorld, std::ostream& out) {
    ImGui::SetNextWindowPos(ImVec2(8, 32), ImGuiCond_FirstUseEver);  // below the frame time
    ImGui::SetNextWindowBgAlpha(0.8f);
    ImGui::Begin("Level editor", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    ImGui::Text("Level %d%s", level.level(), state.dirty ? " (changed)" : "");
    ImGui::Separator();
    ImGui::TextUnformatted("Place");
    for (int i = 0; i < static_cast<int>(std::size(kPalette)); ++i) {
        if (i % 3 != 0)
            ImGui::SameLine();
        ImGui::RadioButton(kPalette[i], &state.palette, i);
    }
    ImGui::Separator();
    ImGui::TextUnformatted("Steps");
    for (int k = 0; k < level.StepCount(); ++k) {
        if (k > 0)
            ImGui::SameLine();
        ImGui::RadioButton(("Step " + std::to_string(k + 1)).c_str(), &state.viewStep, k);
    }
    if (ImGui::Button("Add step"))
        Try(state, level, [&] { level.AddStep(); });
    ImGui::SameLine();
    if (ImGui::Button("Remove step"))
        Try(state, level, [&] { level.RemoveStep(state.viewStep + 1); });
    if (!state.selected.empty()) {
        ImGui::Separator();
        ImGui::TextUnformatted(state.selected.c_str());
        for (int k = 0; k < level.StepCount(); ++k) {
            if (k > 0)
                ImGui::SameLine();
            if (ImGui::SmallButton(("to step " + std::to_string(k + 1)).c_str()))
                Try(state, level, [&] { level.Assign(state.selected, k + 1); });
        }
        if (ImGui::Button("Turn 90"))
            for (const UnitView& unit : level.Units()) {
                if (unit.id == state.selected)
                    Try(state, level, [&] { level.Turn(unit.id, unit.turn + 90); });
            }
        ImGui::SameLine();
        if (ImGui::Button("Delete")) {
            Try(state, level, [&] { level.Delete(state.selected); });
            state.selected.clear();
        }
    }
    ImGui::Separator();
    if (ImGui::Button("Undo"))
        Try(state, level, [&] { level.Undo(); });
    ImGui::SameLine();
    if (ImGui::Button("Redo"))
        Try(state, level, [&] { level.Redo(); });
    ImGui::SameLine();
    if (ImGui::Button("Save")) {
        Try(state, level, [&] { level.Save(); });
        if (state.message.empty()) {
            state.message = "saved level " + std::to_string(level.level());
            state.dirty = false;
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Play (F5)"))
        StartTrial(state, level, desktop, editorWorld, out);
    if (!state.lastTrial.empty())
        ImGui::TextWrapped("Last try: %s", state.lastTrial.c_str());
    ImGui::Separator();
    ImGui::TextUnformatted("Checks");
    if (state.faults.empty())
        ImGui::TextUnformatted("no faults");
    for (const UnitFault& fault : state.faults)
        ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "%s: %s", fault.id.c_str(), fault.message.c_str());
    if (!state.message.empty())
        ImGui::TextWrapped("%s", state.message.c_str());
    ImGui::End();
}

void DrawLevel(platform::desktop::DebugDraw& draw, WindowState& state, LevelEditor& level) {
    if (state.trial)
        return;  // the game has the window
    std::map<std::string, std::string> faults;
    for (const UnitFault& fault : state.faults)
        faults[fault.id] += (faults[fault.id].empty() ? "" : "; ") + fault.message;
    const std::optional<Vector3> pointer = GroundUnderPointer();
    const std::string hovered = pointer ? UnitNear(level, *pointer) : std::string();
    for (const UnitView& unit : level.Units()) {
        const bool atFault = faults.contains(unit.id);
        draw.Circle(unit.position, kUnitRadius, ColourOf(unit.templateName));
        if (atFault)
            draw.Circle(unit.position, kUnitRadius + 0.2f, {1, 0.1f, 0.1f, 1});
        if (unit.id == state.selected)
            draw.Circle(unit.position, kUnitRadius + 0.35f, {1, 0.9f, 0.2f, 1});
        if (unit.id == hovered)
            draw.Text(unit.position + Vector3(0, 1.6f, 0),
                      atFault ? unit.id + ": " + faults[unit.id] : unit.id,
                      atFault ? Color{1, 0.5f, 0.4f, 1} : Color{1, 1, 1, 1});
    }
    // Each step's front edge, its landing row, and the view's limit for units (a quarter unit
    // inside the screen's edges) across the step.
    const Json& steps = level.entry().at("stepData");
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const float z = steps[k].at("z").get<float>();
        draw.Line({-8, 0, z}, {8, 0, z}, {1, 1, 1, 0.8f});
        const Json& landing = steps[k].at("LandingPosition");
        const Json& half = steps[k].at("LandingHalfSize");
        const Vector3 c(landing[0].get<float>(), 0, landing[2].get<float>());
        const float hx = half[0].get<float>(), hz = half[2].get<float>();
        const Color row{0.4f, 1, 0.5f, 1};
        draw.Line(c + Vector3(-hx, 0, -hz), c + Vector3(hx, 0, -hz), row);
        draw.Line(c + Vector3(hx, 0, -hz), c + Vector3(hx, 0, hz), row);
        draw.Line(c + Vector3(hx, 0, hz), c + Vector3(-hx, 0, hz), row);
        draw.Line(c + Vector3(-hx, 0, hz), c + Vector3(-hx, 0, -hz), row);
        const float front = z - 0.5f, back = z - LevelEditor::kStepDepth + 0.5f;
        const float a = state.checks->ShownHalfWidth(level, static_cast<int>(k), front);
        const float b = state.checks->ShownHalfWidth(level, static_cast<int>(k), back);
        for (const float side : {-1.0f, 1.0f})
            draw.Line({side * a, 0, front}, {side * b, 0, back}, {1, 0.9f, 0.2f, 0.8f});
    }
}

}  // namespace

int RunEditorWindow(LevelEditor& level, const EditorWindowOptions& options, std::ostream& out,
                    std::ostream& err) {
    auto* ground = dynamic_cast<WorldGround*>(&level.ground());
    if (ground == nullptr) {
        err << "skyhand edit: the window needs the location's own ground\n";
        return 1;
    }
    platform::World& world = ground->world();
    platform::desktop::DesktopConfig config;
    config.title = "Skyhand level editor";
    config.handCursor = false;
    config.hidden = options.hidden;
    platform::desktop::DesktopRunner desktop;
    try {
        desktop.Open(config);
    } catch (const platform::desktop::DesktopError& e) {
        err << "skyhand edit: no window: " << e.what() << "\n";
        return 1;
    }
    desktop.Attach(world);
    platform::GameObject& cameraObject = world.ActiveScene()->CreateObject("Editor View");
    platform::Camera& camera = cameraObject.AddComponent<platform::Camera>();
    camera.fieldOfView = StartView::kFieldOfViewDegrees;
    cameraObject.transform().SetEulerAngles({StartView::kPitchDegrees, 180, 0});

    WindowState state;
    state.checks = std::make_unique<LevelChecks>(level.assetsDir());
    state.faults = state.checks->Check(level);
    desktop.overlay().showNavMesh = false;
    desktop.overlay().AddDrawer([&](platform::desktop::DebugDraw& draw) { DrawLevel(draw, state, level); });
    desktop.SetPanels([&] {
        if (state.trial) {
            DrawTrialPanel(state);
            return;
        }
        DrawPanels(state, level, desktop, world, out);
        // The panel's Play may have handed the window to the game this very frame.
        if (!state.trial) {
            HandleKeys(state, level, desktop, world, out);
            HandlePointer(state, level);
        }
    });
    while (desktop.PumpEvents()) {
        if (state.trial) {
            state.trial->Frame();
            FollowTrial(state, level, desktop, world, out);
        }
        if (state.trial) {
            desktop.Render(state.trial->world());
            continue;
        }
        state.viewStep = std::min(state.viewStep, level.StepCount() - 1);
        const Json& step = level.entry().at("stepData").at(static_cast<std::size_t>(state.viewStep));
        cameraObject.transform().SetPosition({0, step.value("cameraZ", 16.0f), step.at("z").get<float>()});
        desktop.overlay().SetVisible(true);
        world.Step();
        desktop.Render(world);
    }
    state.trial.reset();  // before the window goes
    if (state.dirty)
        out << "skyhand edit: closed with changes not saved\n";
    desktop.Close();
    return 0;
}

}  // namespace editor
