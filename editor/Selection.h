#pragma once
// The units the designer has picked, to move, turn or delete together as one change: picked one
// by one (a click; shift-click adds or takes one away), by a box dragged over the field, or by
// the script's `select`. The selection is no part of the level: it is not saved nor undone, and
// it forgets a unit that has left the level.

#include <string>
#include <vector>

namespace editor {

class LevelEditor;

class Selection {
public:
    const std::vector<std::string>& ids() const { return ids_; }
    bool empty() const { return ids_.empty(); }
    bool Contains(const std::string& id) const;

    void Set(std::vector<std::string> ids);
    void Clear() { ids_.clear(); }
    // Adds the unit, or takes it away when it is picked already.
    void Toggle(const std::string& id);
    void Add(const std::vector<std::string>& ids);
    // Forgets the units that are no longer in the level (deleted, or undone).
    void Prune(const LevelEditor& level);

private:
    std::vector<std::string> ids_;
};

// Every unit standing within the box with corners (x1, z1) and (x2, z2), in the level's order.
std::vector<std::string> UnitsInBox(const LevelEditor& level, float x1, float z1, float x2, float z2);

}  // namespace editor
