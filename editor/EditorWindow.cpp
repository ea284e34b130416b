/*
 * Runs the level editor's window as a frame loop around one state record that the panels, keys,
 * pointer, overlay and lab all share. While a trial exists the game has the window; otherwise each
 * frame settles the step in view, aims the camera, brings looks, marches and lab figures up to
 * date, then steps and renders the editor's world. Edits from buttons, keys and the pointer pass
 * through one wrapper that records the error or marks the level changed, then prunes the selection
 * and checks the level again. Starting a trial detaches the editor's world, and its end attaches
 * that world again.
 */
#include "editor/EditorWindow.h"

#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_timer.h>
#include <imgui.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/LabPanel.h"
#include "editor/LevelChecks.h"
#include "editor/LevelEditor.h"
#include "editor/LevelLab.h"
#include "editor/Selection.h"
#include "editor/StartView.h"
#include "editor/StepDrawing.h"
#include "editor/StepPreview.h"
#include "editor/UnitLooks.h"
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

// The index in this list is what the palette's radio buttons store, and the string itself is
// passed to LevelEditor::Place as the template name.
constexpr const char* kPalette[] = {"HeroSword",  "HeroArcher",  "HostageSword",
                                    "EnemySword", "EnemyArcher", "Bomber"};
constexpr float kUnitRadius = 0.45f;
// Wider than the drawn ring, so a point 0.6 from a unit's centre lies outside its 0.45 ring and
// still picks it. For the same reason a click that close to a unit cannot place a new one.
constexpr float kPickRadius = 0.7f;
constexpr float kDragDistance = 0.3f;  // a press and release closer than this is a click

// The side is told from the name's prefix alone: hostages grey, heroes blue. Whatever has neither
// prefix, such as Bomber, gets the enemies' orange.
Color ColourOf(const std::string& templateName) {
    if (templateName.starts_with("Hostage"))
        return {0.75f, 0.75f, 0.75f, 1};
    if (templateName.starts_with("Hero"))
        return {0.3f, 0.55f, 1, 1};
    return {1, 0.45f, 0.2f, 1};
}

// Lives in RunEditorWindow for the whole run, trials included, so the selection, the step in view
// and the last message outlast a single frame. A non-null `trial` is the switch between playing
// and editing.
struct WindowState {
    int palette = 0;
    Selection selection;
    bool dragging = false;  // the pointer went down on the field and is not up yet
    Vector3 pressedAt{0};   // where it went down
    std::string grabbed;    // the unit it went down on, if any
    bool adding = false;    // shift was held: picks add to the selection
    // Counted from 0, while LevelEditor's step arguments count from 1, hence the + 1 at its calls.
    // It may point past the end after a step is removed, until the main loop clamps it.
    int viewStep = 0;
    // Empty after a change that went through; the save and step-moving code reads that as success,
    // so Try must clear it.
    std::string message;
    // The result of the last check, kept so that drawing need not check the level every frame. Try
    // refreshes it.
    std::vector<UnitFault> faults;
    std::unique_ptr<LevelChecks> checks;
    std::unique_ptr<UnitLooks> looks;
    std::vector<MarchPreview> marches;
    std::string marchedFor;  // the level's text the marches were worked out for
    // Set by any change that does not throw, undo and redo included, and lowered only after a
    // successful save.
    bool dirty = false;
    std::unique_ptr<WindowTrial> trial;  // the game playing the edited level in this window
    std::string lastTrial;               // how the last try ended
    LabView lab;                         // the lab panel's figures this frame
    int labRunTold = 0;                  // the run whose problems were printed, and how many
    std::size_t labProblemsTold = 0;
};

// F5 or Play: the edited level, as it stands, played by the game in this window.
void StartTrial(WindowState& state, LevelEditor& level, platform::desktop::DesktopRunner& desktop,
                platform::World& editorWorld, std::ostream& out) {
    // A second Play while a trial runs is ignored, since replacing the trial would leave out the
    // hand-back done in FollowTrial.
    if (state.trial)
        return;
    // The editor's world leaves the window before the trial is built on it. If building throws,
    // the handler attaches the world again, so the editor carries on with the reason in its status
    // line.
    desktop.Detach(editorWorld);
    try {
        state.trial = std::make_unique<WindowTrial>(level, desktop);
        // The release of a press begun in the editor would go unseen during the game, so the
        // gesture is dropped here. Otherwise the first release after the trial could finish a drag
        // from long before.
        state.dragging = false;
        // The main loop makes the overlay visible again on each editing frame, so nothing needs to
        // restore it when the trial ends.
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
    // Called after every game frame; it does nothing until the trial reports an outcome.
    if (!state.trial || !state.trial->outcome())
        return;
    // The outcome belongs to the trial, so its description is copied into the state before the
    // trial is destroyed below.
    state.lastTrial = "Level " + std::to_string(level.level()) + (state.dirty ? " (unsaved)" : "") + ": " +
                      state.trial->outcome()->Describe();
    out << "skyhand edit: tried " << state.lastTrial << std::endl;
    state.message.clear();
    // The trial goes first and the editor's world is attached after it, the reverse of the order
    // in StartTrial.
    state.trial.reset();
    desktop.Attach(editorWorld);
}

// Each problem the lab finds is printed once too, with its replay command, for the terminal.
void TellLabProblems(WindowState& state, std::ostream& out) {
    // The view is replaced each frame, so progress is kept as a run number and a count. With 3
    // problems told and 5 now in the same run, only the last two are printed; a new run starts
    // again from 0.
    if (state.lab.run != state.labRunTold) {
        state.labRunTold = state.lab.run;
        state.labProblemsTold = 0;
    }
    for (; state.labProblemsTold < state.lab.problems.size(); ++state.labProblemsTold) {
        const LabProblem& p = state.lab.problems[state.labProblemsTold];
        out << "skyhand edit: lab: " << p.player << " seed " << p.seed << ": " << p.what << "\n  " << p.replay
            << std::endl;
    }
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
    // Repeat is off, so still holding the F5 that began the trial does not stop it. The trial
    // object stays in place here; FollowTrial removes it once there is an outcome.
    if (ImGui::IsKeyPressed(SDL_SCANCODE_F5, false))
        state.trial->Stop();
}

// Where the pointer's ray meets the ground, or none over the sky.
std::optional<Vector3> GroundUnderPointer() {
    const platform::Camera* camera = platform::Camera::main();
    if (camera == nullptr)
        return std::nullopt;
    // Only the Ground layer is tested, so other colliders under the pointer do not get in the way.
    // Ground more than 1000 units along the ray counts as none.
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(camera->ScreenPointToRay(platform::Input::pointerPosition()), 1000,
                                    platform::physics::LayerMask::GetMask({"Ground"}), hit))
        return std::nullopt;
    return hit.point;
}

// Returns the id of the nearest unit within kPickRadius, or an empty string if there is none.
// Height is ignored, and the strict comparison leaves out a unit exactly at the radius and lets
// the first of two equally near units win.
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
    // Any standard exception becomes the status text and leaves `dirty` as it was, so a failed
    // change does not by itself mark the level as changed.
    try {
        change();
        state.message.clear();
        state.dirty = true;
    } catch (const std::exception& e) {
        state.message = e.what();
    }
    // Done after failures too. A change may have removed selected units, and later calls pass the
    // selection's ids straight to the level.
    state.selection.Prune(level);
    state.faults = state.checks->Check(level);
}

// The result points into `units`, so the caller must keep that vector alive and unchanged while
// using it; HandlePointer holds it in a local for this reason.
const UnitView* FindUnit(const std::vector<UnitView>& units, const std::string& id) {
    for (const UnitView& unit : units) {
        if (unit.id == id)
            return &unit;
    }
    return nullptr;
}

// Called inside the interface's frame, after the panels: whether the pointer is over a panel is
// known for this very frame (a click made as the mouse arrives over a button is the button's).
// A click on free ground places the palette's unit; on a unit, picks it (shift: adds it or takes
// it away); a drag from a unit moves the selection with it, a drag from free ground picks every
// unit in the box it spans (shift: adds them).
void HandlePointer(WindowState& state, LevelEditor& level) {
    // Panels block only the start of a gesture. Once a drag is under way this test is skipped, so
    // a release over a panel still ends it.
    if (!state.dragging && (ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow) || ImGui::IsAnyItemActive()))
        return;
    const std::optional<Vector3> point = GroundUnderPointer();
    if (platform::Input::GetPointerDown() && point) {
        state.dragging = true;
        state.pressedAt = *point;
        // Shift is read at the press and kept, so letting go of it during the drag does not change
        // what the release does.
        state.adding = ImGui::GetIO().KeyShift;
        state.grabbed = UnitNear(level, *point);
        if (!state.grabbed.empty()) {
            if (state.adding)
                state.selection.Toggle(state.grabbed);
            else if (!state.selection.Contains(state.grabbed))
                state.selection.Set({state.grabbed});
        }
    }
    // The press above falls through to here, so a press and release within one frame still count
    // as a click.
    if (!platform::Input::GetPointerUp() || !state.dragging)
        return;
    state.dragging = false;
    // Released over the sky: the gesture ends without a move, box or placement, though a selection
    // made at the press stays.
    if (!point)
        return;
    // Only the two end points count, so dragging far out and back to within 0.3 of the start is
    // still a click.
    const bool dragged =
        std::hypot(point->x - state.pressedAt.x, point->z - state.pressedAt.z) > kDragDistance;
    if (!state.grabbed.empty()) {
        const std::vector<UnitView> units = level.Units();
        const UnitView* grabbed = FindUnit(units, state.grabbed);
        // The selection is tested again because Escape or Delete may have emptied it during the
        // drag. With shift held the press only toggled the unit, so no move follows.
        if (dragged && grabbed != nullptr && state.selection.Contains(state.grabbed) && !state.adding)
            Try(state, level, [&] {
                // The shift is measured from the grabbed unit's position, not from the press. A
                // unit at x 2.0, pressed at 2.3 and released at 5.0, gives +3.0, and the same
                // shift is asked for every selected unit.
                level.MoveUnits(state.selection.ids(), point->x - grabbed->position.x,
                                point->z - grabbed->position.z);
            });
    } else if (dragged) {
        const std::vector<std::string> boxed =
            UnitsInBox(level, state.pressedAt.x, state.pressedAt.z, point->x, point->z);
        if (state.adding)
            state.selection.Add(boxed);
        else
            state.selection.Set(boxed);
    } else if (!state.adding) {
        // Place returns the new unit's id, which becomes the selection. If it throws, Set is not
        // reached and the old selection stays.
        Try(state, level,
            [&] { state.selection.Set({level.Place(kPalette[state.palette], point->x, point->z)}); });
    }
}

// Keys by SDL scancode: the Dear ImGui of Debian 12 (1.86) indexes its keys so and names only
// the text editing ones.
void HandleKeys(WindowState& state, LevelEditor& level, platform::desktop::DesktopRunner& desktop,
                platform::World& editorWorld, std::ostream& out) {
    const ImGuiIO& io = ImGui::GetIO();
    if (io.WantCaptureKeyboard)
        return;
    // Key repeat is on by default in IsKeyPressed, so holding Ctrl+Z or Ctrl+Y goes on through the
    // history. Turning, Escape, Ctrl+A and F5 switch it off and act once per press.
    if (ImGui::IsKeyPressed(SDL_SCANCODE_DELETE) && !state.selection.empty())
        Try(state, level, [&] { level.DeleteUnits(state.selection.ids()); });
    if (ImGui::IsKeyPressed(SDL_SCANCODE_R, false) && !state.selection.empty())
        Try(state, level, [&] { level.TurnUnits(state.selection.ids(), io.KeyShift ? -45.0f : 45.0f); });
    if (ImGui::IsKeyPressed(SDL_SCANCODE_ESCAPE, false))
        state.selection.Clear();
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_A, false)) {
        std::vector<std::string> all;
        for (const UnitView& unit : level.Units())
            all.push_back(unit.id);
        state.selection.Set(all);
    }
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_Z))
        Try(state, level, [&] { level.Undo(); });
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_Y))
        Try(state, level, [&] { level.Redo(); });
    if (ImGui::IsKeyPressed(SDL_SCANCODE_F5, false))
        StartTrial(state, level, desktop, editorWorld, out);
    if (io.KeyCtrl && ImGui::IsKeyPressed(SDL_SCANCODE_S)) {
        Try(state, level, [&] { level.Save(); });
        // Try marks the level changed after any success, a save included, so the flag has to be
        // lowered here, after it returns. After a failed save the message holds the error and the
        // flag stays as it was.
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
    // The step in view changes places with the one before or after it, units and all; the view
    // goes with it.
    for (const auto& [label, by] : {std::pair{"Earlier", -1}, std::pair{"Later", 1}}) {
        // With step index 1 in view, Later gives `to` 2 and calls MoveStep(2, 3). The first step
        // gets no Earlier button and the last no Later.
        const int to = state.viewStep + by;
        if (to < 0 || to >= level.StepCount())
            continue;
        ImGui::SameLine();
        if (ImGui::Button(label)) {
            Try(state, level, [&] { level.MoveStep(state.viewStep + 1, to + 1); });
            // After a failed move the view stays on the step it showed.
            if (state.message.empty())
                state.viewStep = to;
        }
    }
    if (!state.selection.empty()) {
        ImGui::Separator();
        const std::vector<std::string>& ids = state.selection.ids();
        if (ids.size() == 1) {
            ImGui::TextUnformatted(ids[0].c_str());
            for (int k = 0; k < level.StepCount(); ++k) {
                if (k > 0)
                    ImGui::SameLine();
                if (ImGui::SmallButton(("to step " + std::to_string(k + 1)).c_str()))
                    Try(state, level, [&] { level.Assign(ids[0], k + 1); });
            }
        } else {
            ImGui::Text("%d units selected", static_cast<int>(ids.size()));
        }
        if (ImGui::Button("Turn -45 (Shift+R)"))
            Try(state, level, [&] { level.TurnUnits(state.selection.ids(), -45); });
        ImGui::SameLine();
        if (ImGui::Button("Turn 45 (R)"))
            Try(state, level, [&] { level.TurnUnits(state.selection.ids(), 45); });
        ImGui::SameLine();
        if (ImGui::Button("Delete"))
            Try(state, level, [&] { level.DeleteUnits(state.selection.ids()); });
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
    // The drawer stays registered with the overlay during a trial, so it has to check for itself.
    if (state.trial)
        return;  // the game has the window
    DrawSteps(draw, level, *state.checks, state.marches, state.viewStep,
              static_cast<float>(SDL_GetTicks()) / 1000);
    // Gathers the faults by unit, since one unit may have several: "a" and "b" become "a; b" in
    // its label.
    std::map<std::string, std::string> faults;
    for (const UnitFault& fault : state.faults)
        faults[fault.id] += (faults[fault.id].empty() ? "" : "; ") + fault.message;
    const std::optional<Vector3> pointer = GroundUnderPointer();
    // Uses the same search as a press, so the labelled unit is the one a click would take.
    const std::string hovered = pointer ? UnitNear(level, *pointer) : std::string();
    // Each unit stands on a ring of its side's colour (its look is drawn by the game's renderer).
    for (const UnitView& unit : level.Units()) {
        const bool atFault = faults.contains(unit.id);
        draw.Circle(unit.position, kUnitRadius, ColourOf(unit.templateName));
        // The rings grow outwards, 0.45 for the side, 0.65 for a fault and 0.8 for the selection,
        // so a unit can show all three at once.
        if (atFault)
            draw.Circle(unit.position, kUnitRadius + 0.2f, {1, 0.1f, 0.1f, 1});
        if (state.selection.Contains(unit.id))
            draw.Circle(unit.position, kUnitRadius + 0.35f, {1, 0.9f, 0.2f, 1});
        if (unit.id == hovered)
            draw.Text(unit.position + Vector3(0, 2.4f, 0),
                      atFault ? unit.id + ": " + faults[unit.id] : unit.id,
                      atFault ? Color{1, 0.5f, 0.4f, 1} : Color{1, 1, 1, 1});
    }
    // The box being dragged out over free ground.
    if (state.dragging && state.grabbed.empty() && pointer) {
        const Vector3 a = state.pressedAt, b = *pointer;
        const Color box{1, 0.9f, 0.2f, 1};
        draw.Line({a.x, 0.05f, a.z}, {b.x, 0.05f, a.z}, box);
        draw.Line({b.x, 0.05f, a.z}, {b.x, 0.05f, b.z}, box);
        draw.Line({b.x, 0.05f, b.z}, {a.x, 0.05f, b.z}, box);
        draw.Line({a.x, 0.05f, b.z}, {a.x, 0.05f, a.z}, box);
    }
}

// After a change: the units' looks and the march preview follow the level.
void FollowLevel(WindowState& state, LevelEditor& level, platform::World& world) {
    state.looks->Update(level);
    // Comparing the text catches every edit that alters it, undo and step moves included, without
    // each edit having to report itself. The text starts empty, so the first frame works the
    // marches out; later frames do so only after a difference.
    const std::string text = level.SceneFileText() + level.entry().dump();
    if (text != state.marchedFor) {
        state.marchedFor = text;
        state.marches = PreviewMarches(level, world);
    }
}

}  // namespace

int RunEditorWindow(LevelEditor& level, const EditorWindowOptions& options, std::ostream& out,
                    std::ostream& err) {
    // The cast gives null for any other kind of ground. The window needs this one for its world
    // and its loader.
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
    // Must exist before the first Try or DrawLevel, as both use it without a null test. The check
    // below fills in the faults that are shown before any edit.
    state.checks = std::make_unique<LevelChecks>(level.assetsDir());
    state.looks = std::make_unique<UnitLooks>(world, ground->loader());
    state.faults = state.checks->Check(level);
    std::unique_ptr<LevelLab> lab;
    // With 0 workers `lab` stays null, and both the panel and the main loop skip it.
    if (options.labWorkers > 0) {
        LevelLabOptions labOptions;
        labOptions.workers = options.labWorkers;
        lab = std::make_unique<LevelLab>(labOptions);
    }
    const auto started = std::chrono::steady_clock::now();
    desktop.overlay().showNavMesh = false;
    desktop.overlay().AddDrawer([&](platform::desktop::DebugDraw& draw) { DrawLevel(draw, state, level); });
    desktop.SetPanels([&] {
        if (state.trial) {
            DrawTrialPanel(state);
            return;
        }
        DrawPanels(state, level, desktop, world, out);
        if (lab)
            DrawLabPanel(state.lab);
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
        // Tested again because FollowTrial may just have ended the trial; the same pass then goes
        // on with an editing frame. While the trial lasts, `continue` skips the looks, the marches
        // and the lab.
        if (state.trial) {
            desktop.Render(state.trial->world());
            continue;
        }
        // Undo or removing a step can leave the view past the end: index 2 with two steps left
        // becomes 1. This has to come before the step's entry is read, as `at` throws for an index
        // out of range.
        state.viewStep = std::min(state.viewStep, level.StepCount() - 1);
        const Json& step = level.entry().at("stepData").at(static_cast<std::size_t>(state.viewStep));
        // The entry's "cameraZ" goes into the camera's height, 16 if absent, and its "z" into the
        // depth. "z" is required: `at` throws without it.
        cameraObject.transform().SetPosition({0, step.value("cameraZ", 16.0f), step.at("z").get<float>()});
        desktop.overlay().SetVisible(true);
        FollowLevel(state, level, world);
        if (lab) {
            // Gives the lab the level along with the seconds since the window was set up, on a
            // steady clock that changes to the system time do not disturb.
            lab->Follow(level,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
            state.lab = lab->View();
            TellLabProblems(state, out);
        }
        world.Step();
        desktop.Render(world);
    }
    state.trial.reset();  // before the window goes
    // Closing with unsaved changes is only reported; the result is still 0.
    if (state.dirty)
        out << "skyhand edit: closed with changes not saved\n";
    desktop.Close();
    return 0;
}

}  // namespace editor
