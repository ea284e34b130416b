/*
 * Turns parsed level files back into text with a fixed layout. CompactText writes a value on one
 * line by recursion; SceneText and CatalogueText break lines around it, the scene through
 * WriteObject, which calls itself for children. Keys come out in the order they are held, because
 * Json is the ordered kind.
 */
#include "editor/LevelText.h"

namespace editor {

namespace {

constexpr int kNoIndent = -1;

std::string KeyText(const std::string& key) {
    return Json(key).dump(kNoIndent, ' ', true);
}

// Leaves out the comma and newline after the object, since only the caller knows whether a sibling
// follows. An empty children list stays on the object's own line.
void WriteObject(const Json& object, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const auto children = object.find("children");
    if (children == object.end() || !children->is_array() || children->empty()) {
        out += pad + CompactText(object);
        return;
    }
    // Children are taken out of a copy and written last, wherever they stood among the keys. An
    // object with name A and one child at indent 2 opens as `{"name": "A", "children": [` and
    // closes with `] }` at the same indent.
    Json head = object;
    head.erase("children");
    std::string headText = CompactText(head);
    headText.pop_back();  // the closing brace: the children follow on this object's line
    out += pad + headText + (head.empty() ? "" : ", ") + "\"children\": [\n";
    for (std::size_t i = 0; i < children->size(); ++i) {
        WriteObject((*children)[i], indent + 2, out);
        out += i + 1 < children->size() ? ",\n" : "\n";
    }
    out += pad + "] }";
}

}  // namespace

std::string CompactText(const Json& value) {
    if (value.is_object()) {
        std::string out = "{";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            out += (first ? "" : ", ") + KeyText(key) + ": " + CompactText(item);
            first = false;
        }
        return out + "}";
    }
    if (value.is_array()) {
        std::string out = "[";
        for (std::size_t i = 0; i < value.size(); ++i)
            out += (i == 0 ? "" : ", ") + CompactText(value[i]);
        return out + "]";
    }
    return value.dump(kNoIndent, ' ', true);
}

std::string SceneText(const Json& scene) {
    std::string out = "{ \"objects\": [\n";
    // Only this list is written, and at() throws when it is missing.
    const Json& objects = scene.at("objects");
    for (std::size_t i = 0; i < objects.size(); ++i) {
        WriteObject(objects[i], 2, out);
        out += i + 1 < objects.size() ? ",\n" : "\n";
    }
    return out + "] }\n";
}

std::string CatalogueText(const Json& catalogue) {
    // The first line holds every field but the list of levels.
    Json head = catalogue;
    head.erase("Levels");
    std::string first = CompactText(head);
    // The outer braces are cut off because the layout puts its own, with a space inside, around
    // the fields and the list that follows.
    first.erase(0, 1);  // "{"
    first.pop_back();   // "}"
    std::string out = "{ " + first + ",\n  \"Levels\": [\n";
    const Json& levels = catalogue.at("Levels");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const Json& level = levels[i];
        Json levelHead = level;
        levelHead.erase("stepData");
        std::string line = CompactText(levelHead);
        line.erase(0, 1);
        line.pop_back();
        out += "    { " + line;
        // An entry without step records closes on its first line; otherwise the records come after
        // its other fields.
        if (const auto steps = level.find("stepData"); steps != level.end()) {
            out += ",\n      \"stepData\": [\n";
            for (std::size_t s = 0; s < steps->size(); ++s)
                out += "        " + CompactText((*steps)[s]) + (s + 1 < steps->size() ? ",\n" : "\n");
            out += "      ]";
        }
        out += std::string(" }") + (i + 1 < levels.size() ? ",\n" : "\n");
    }
    return out + "  ] }\n";
}

}  // namespace editor
