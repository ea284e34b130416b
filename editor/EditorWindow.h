#pragma once
// The level editor in the game's window: the level seen from the start camera at phone size
// (the window is the phone's screen), its units drawn on the location as the game draws them
// (UnitLooks.h), each unit at fault ringed in red with its message under the pointer, the steps
// and the march between them (StepDrawing.h), and Dear ImGui panels: a palette of unit
// templates, the steps, the selection, the checks, undo, redo and save. A click on free ground
// places the palette's unit; a click on a unit selects it (Shift: adds it or takes it out), a box
// dragged over free ground selects what it holds, a drag from a selected unit moves the
// selection; R turns it, Delete removes it, each as one change; Ctrl+Z undoes, Ctrl+Y redoes,
// Ctrl+S saves, F5 plays the level as it stands in this window by the game's rules and comes
// back with its result (WindowTrial.h). Desktop only.

#include <ostream>

namespace editor {

class LevelEditor;

struct EditorWindowOptions {
    bool hidden = false;  // a window never shown (tests under a virtual display)
    int labWorkers = 2;   // the lab panel's worker processes; 0: no lab
};

// Runs until the window is closed. Returns 0, or 1 with the reason on `err` when no window can
// be had. `level`'s ground must be a WorldGround.
int RunEditorWindow(LevelEditor& level, const EditorWindowOptions& options, std::ostream& out,
                    std::ostream& err);

}  // namespace editor
