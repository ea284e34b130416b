/*
 * Keeps the picked unit ids in the order they were picked, without duplicates. Set and Add both go
 * through the Contains test, and Prune matches the list against the level's current units.
 */
#include "editor/Selection.h"

#include <algorithm>

#include "editor/LevelEditor.h"

namespace editor {

bool Selection::Contains(const std::string& id) const {
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}

// Takes its list by value, so passing the selection's own ids still works after the clear.
void Selection::Set(std::vector<std::string> ids) {
    ids_.clear();
    Add(ids);
}

void Selection::Toggle(const std::string& id) {
    const auto at = std::find(ids_.begin(), ids_.end(), id);
    if (at == ids_.end())
        ids_.push_back(id);
    else
        ids_.erase(at);
}

void Selection::Add(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        if (!Contains(id))
            ids_.push_back(id);
    }
}

// The ids that remain keep their order.
void Selection::Prune(const LevelEditor& level) {
    const std::vector<UnitView> units = level.Units();
    std::erase_if(ids_, [&](const std::string& id) {
        return std::none_of(units.begin(), units.end(), [&](const UnitView& u) { return u.id == id; });
    });
}

std::vector<std::string> UnitsInBox(const LevelEditor& level, float x1, float z1, float x2, float z2) {
    std::vector<std::string> ids;
    for (const UnitView& unit : level.Units()) {
        // The corners may come in any order and the edges count as inside: x1 = 4 and x2 = -2
        // accept x from -2 to 4.
        const bool inX = unit.position.x >= std::min(x1, x2) && unit.position.x <= std::max(x1, x2);
        const bool inZ = unit.position.z >= std::min(z1, z2) && unit.position.z <= std::max(z1, z2);
        if (inX && inZ)
            ids.push_back(unit.id);
    }
    return ids;
}

}  // namespace editor
