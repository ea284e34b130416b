/*
 * Draws the lab's panel from a LabView that it only reads: a status line, a table of each model's
 * results beside the neighbouring levels, and the problems grouped by kind. It keeps no state of
 * its own between frames, so each call shows just what the view holds.
 */
#include "editor/LabPanel.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "editor/LevelLab.h"

namespace editor {

namespace {

// Limits the kinds listed, not the problems counted; the rest are summed up in one last line.
constexpr std::size_t kKindsShown = 4;

// Takes a share from 0 to 1: 0.62 gives "62%".
std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.0f%%", 100 * share);
    return text;
}

// "62% (48-74)": the win rate and its 95 % interval.
std::string RateText(const lab::PlayerStats& s) {
    char text[48];
    // No attempts yet reads as 0% instead of dividing by zero. The 100.0 keeps the division in
    // floating point: 31 wins of 50 give 62%. The interval's ends are shares, so they are scaled
    // by 100 as well.
    std::snprintf(text, sizeof text, "%.0f%% (%.0f-%.0f)", s.attempts ? 100.0 * s.wins / s.attempts : 0.0,
                  100 * s.winLow, 100 * s.winHigh);
    return text;
}

// Null means either that the level has no figures yet or that this player is not among them.
// Otherwise the pointer is into `stats` and lasts only as long as that does.
const lab::PlayerStats* Find(const std::optional<std::vector<lab::PlayerStats>>& stats,
                             const std::string& player) {
    if (!stats)
        return nullptr;
    for (const lab::PlayerStats& s : *stats) {
        if (s.player == player)
            return &s;
    }
    return nullptr;
}

void StatusLine(const LabView& view) {
    switch (view.state) {
        case LabView::State::Settling:
            ImGui::TextUnformatted(view.run == 0 ? "Lab: starts once the level rests a moment"
                                                 : "Lab: the level changed; it starts again in a moment");
            break;
        case LabView::State::Running:
            ImGui::Text("Lab (run %d): %d seeds a model so far, playing %d/%d", view.run, view.seeds,
                        view.attemptsDone, view.attemptsInRound);
            break;
        case LabView::State::Done:
            ImGui::Text("Lab (run %d): %d seeds a model, done", view.run, view.seeds);
            break;
    }
    // Outside the switch, so an error shows in whichever state the lab is.
    if (!view.error.empty())
        ImGui::TextColored(ImVec4(1, 0.4f, 0.3f, 1), "%s", view.error.c_str());
}

void FiguresTable(const LabView& view) {
    // EndTable may be called only if BeginTable returned true, so both cases leave before any row.
    if (view.level.empty() || !ImGui::BeginTable("lab figures", 5, ImGuiTableFlags_SizingFixedFit))
        return;
    // A neighbour's level number of 0 means there is no such level, shown as "-".
    const std::string before = view.beforeLevel ? "level " + std::to_string(view.beforeLevel) : "-";
    const std::string after = view.afterLevel ? "level " + std::to_string(view.afterLevel) : "-";
    for (const char* heading : {"model", "wins (95% interval)", "stalemates", before.c_str(), after.c_str()})
        ImGui::TableSetupColumn(heading);
    ImGui::TableHeadersRow();
    const auto neighbour = [](const lab::PlayerStats* s, int level) {
        if (s != nullptr)
            return Percent(s->attempts ? double(s->wins) / s->attempts : 0);
        return std::string(level ? "..." : "-");  // still to be played, or no such level
    };
    for (const lab::PlayerStats& s : view.level) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(s.player.c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(RateText(s).c_str());
        ImGui::TableNextColumn();
        ImGui::Text("%d", s.stalemates);
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(neighbour(Find(view.before, s.player), view.beforeLevel).c_str());
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(neighbour(Find(view.after, s.player), view.afterLevel).c_str());
    }
    ImGui::EndTable();
    // Where each model puts the level in the curve, once its neighbours have been played.
    if ((view.beforeLevel && !view.before) || (view.afterLevel && !view.after))
        return;
    for (const lab::PlayerStats& s : view.level) {
        const std::string placement = LevelLab::Placement(s, Find(view.before, s.player), view.beforeLevel,
                                                          Find(view.after, s.player), view.afterLevel);
        ImGui::Text("%s: %s", s.player.c_str(), placement.c_str());
    }
}

// The problems by kind (a stalemate, a check failed by a unit), each with how often it came and
// its first attempt: one walled unit fails every attempt alike.
void Problems(const LabView& view) {
    // Without any figures, an empty problem list would claim that no check failed before anything
    // had been played.
    if (view.level.empty())
        return;
    if (view.problems.empty()) {
        ImGui::TextUnformatted("No check failed, no stalemate.");
        return;
    }
    // Kinds stand in order of first appearance, each with a pointer to its first problem in the
    // view: kinds A, B, A give A with 2 and B with 1. The four shown are therefore the earliest,
    // not the most frequent.
    std::vector<std::pair<const LabProblem*, int>> kinds;
    for (const LabProblem& p : view.problems) {
        const auto same = std::find_if(kinds.begin(), kinds.end(),
                                       [&](const auto& kind) { return kind.first->kind == p.kind; });
        if (same == kinds.end())
            kinds.push_back({&p, 1});
        else
            ++same->second;
    }
    ImGui::Text("%zu problems (all printed on the terminal):", view.problems.size());
    for (std::size_t i = 0; i < kinds.size() && i < kKindsShown; ++i) {
        const auto& [p, count] = kinds[i];
        // Every row's button has the same label, so the row number is pushed to give each its own
        // ImGui id; without it the buttons would clash.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::SmallButton("copy replay"))
            ImGui::SetClipboardText(p->replay.c_str());
        ImGui::SameLine();
        ImGui::TextWrapped("%d x, first %s seed %llu: %s", count, p->player.c_str(),
                           static_cast<unsigned long long>(p->seed), p->what.c_str());
        ImGui::PopID();
    }
    // With six kinds, four are listed and this line says 2 more.
    if (kinds.size() > kKindsShown)
        ImGui::Text("... and %zu more kinds", kinds.size() - kKindsShown);
}

}  // namespace

// Call it inside an ImGui frame. The position is set on every call, so the panel stays at the
// lower left when the window's size changes and cannot be dragged away.
void DrawLabPanel(const LabView& view) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(8, viewport->Size.y - 8), ImGuiCond_Always,
                            ImVec2(0, 1));  // grows upwards
    ImGui::SetNextWindowBgAlpha(0.7f);
    ImGui::Begin("Lab", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    StatusLine(view);
    FiguresTable(view);
    Problems(view);
    ImGui::End();
}

}  // namespace editor
