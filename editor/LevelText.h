#pragma once
// The house layout of level files, written back exactly as the shipped files are laid out, so a
// level read and written again changes no byte and an edit changes only the lines it touched.
//
// A scene: one line per object without children, children indented two spaces below their
// parent, `"children": [` ending the parent's line (tools/content/format_scene.py lays hand-made
// scenes out alike). The catalogue: one level per entry, its step records one a line. Inside a
// line values read `{"k": v, "k2": [1, 2.5]}`: ", " between items, ": " after keys, numbers as
// they were read (an integer stays "0", a decimal keeps its ".0").

#include <string>

#include <nlohmann/json.hpp>

namespace editor {

using Json = nlohmann::ordered_json;

// One value on one line, in the house spacing.
std::string CompactText(const Json& value);
// A whole scene file ({"objects": [...]}), ending in a newline.
std::string SceneText(const Json& scene);
// A whole LevelsSettings asset ({"type": "LevelsSettings", "Levels": [...]}), ending in a newline.
std::string CatalogueText(const Json& catalogue);

}  // namespace editor
