#pragma once
// The lab's panel in the editor's window (LevelLab.h): each model's win rate on the edited level
// with its 95 % interval, its stalemates and failed checks, the same model's figures on the levels
// before and after it and where that puts the level in the catalogue's curve, then every problem
// with a button that copies its replay command. Desktop only (Dear ImGui).

namespace editor {

struct LabView;

void DrawLabPanel(const LabView& view);

}  // namespace editor
