// Refusing a scene whose templates nest too deep or make too many objects, before expanding any.
//
// The parse expands templates depth first and stops at the first copy placed too deep or the first
// object past the cap. Reaching it can take a long time: templates that each place the next
// several times make an object count that grows with every level, and the parse builds every
// object before the one that is refused. The skim below walks the same objects in the same order
// and throws the same error at the same place, but skips every placement it knows to fit: the
// objects a template makes and how deep its own placements nest are counted once per template and
// remembered. Anything it cannot judge (a bad value, a missing file, a template placing itself) it
// leaves to the parse, which reports it in its own words.

#include "platform/json/AssetError.h"
#include "platform/json/SharedDocuments.h"
#include "platform/scenes/SceneParser.h"

namespace platform {
namespace {

// Thrown when the skim meets something only the parse can judge.
struct LeaveItToTheParse {};

}  // namespace

std::optional<AssetFile> SceneParser::PlacedTemplate(const json::Value& pathValue) const {
    if (!pathValue.IsString() || !pathValue.AsString().ends_with(".skene"))
        return std::nullopt;
    try {
        return root_.Resolve(pathValue.AsString());
    } catch (const AssetError&) {
        return std::nullopt;
    }
}

const json::Value* SceneParser::TemplateRoot(const AssetFile& found) {
    try {
        auto cached = templates_.find(found.relative);
        if (cached == templates_.end()) {
            cached = templates_.emplace(found.relative, json::LoadShared(found.file, found.label)).first;
            templateFiles_.emplace(found.relative, found);
        }
        const auto roots = ObjectList(*cached->second);
        return roots.size() == 1 ? roots.front() : nullptr;
    } catch (const AssetError&) {
        return nullptr;
    }
}

SceneParser::Extent SceneParser::ObjectExtent(const json::Value& object) {
    constexpr Extent kUnknown{0, 0, false};
    if (!object.IsObject())
        return kUnknown;
    Extent extent{1, 0, true};
    if (const json::Value* templateValue = object.Find("template")) {
        const std::optional<AssetFile> found = PlacedTemplate(*templateValue);
        if (!found)
            return kUnknown;
        const Extent inner = TemplateExtent(*found);
        if (!inner.known)
            return kUnknown;
        extent.objects = std::min(extent.objects + inner.objects, kMaxObjects + 1);
        extent.depth = std::min(1 + inner.depth, kMaxTemplateDepth + 1);
    }
    if (const json::Value* children = object.Find("children")) {
        if (!children->IsArray())
            return kUnknown;
        for (const json::Value& child : children->Items()) {
            const Extent inner = ObjectExtent(child);
            if (!inner.known)
                return kUnknown;
            extent.objects = std::min(extent.objects + inner.objects, kMaxObjects + 1);
            extent.depth = std::max(extent.depth, inner.depth);
        }
    }
    return extent;
}

SceneParser::Extent SceneParser::TemplateExtent(const AssetFile& found) {
    if (const auto known = extents_.find(found.relative); known != extents_.end())
        return known->second;  // while it is being counted: a template that places itself
    extents_[found.relative] = Extent{0, 0, false};
    const json::Value* root = TemplateRoot(found);
    const Extent extent = root != nullptr ? ObjectExtent(*root) : Extent{0, 0, false};
    extents_[found.relative] = extent;
    return extent;
}

void SceneParser::Skim(const json::Value& object, const std::string& file, std::size_t& objects,
                       std::vector<std::string>& stack) {
    if (!object.IsObject())
        throw LeaveItToTheParse{};
    if (++objects > kMaxObjects)
        throw AssetError(file, object.position(), "GameObject", TooManyObjects());
    if (const json::Value* templateValue = object.Find("template")) {
        const std::optional<AssetFile> found = PlacedTemplate(*templateValue);
        if (!found)
            throw LeaveItToTheParse{};
        for (const std::string& open : stack) {
            if (open == found->relative)
                throw LeaveItToTheParse{};
        }
        if (static_cast<int>(stack.size()) > kMaxTemplateDepth)
            throw AssetError(file, templateValue->position(), "GameObject.template", NestedTooDeep());
        const Extent inner = TemplateExtent(*found);
        if (inner.known && objects + inner.objects <= kMaxObjects &&
            static_cast<int>(stack.size()) + inner.depth <= kMaxTemplateDepth) {
            objects += inner.objects;  // fits: nothing in it can be refused for its size
        } else {
            const json::Value* root = TemplateRoot(*found);
            if (root == nullptr)
                throw LeaveItToTheParse{};
            stack.push_back(found->relative);
            Skim(*root, templates_.at(found->relative)->file(), objects, stack);
            stack.pop_back();
        }
    }
    if (const json::Value* children = object.Find("children")) {
        if (!children->IsArray())
            throw LeaveItToTheParse{};
        for (const json::Value& child : children->Items())
            Skim(child, file, objects, stack);
    }
}

void SceneParser::CheckNesting(const json::Document& doc, const AssetFile& file) {
    std::size_t objects = 0;
    std::vector<std::string> stack = {file.relative};
    try {
        for (const json::Value* object : ObjectList(doc))
            Skim(*object, doc.file(), objects, stack);
    } catch (const LeaveItToTheParse&) {
    }
}

std::string SceneParser::TooManyObjects() {
    return "more than " + std::to_string(kMaxObjects) + " objects in one scene";
}

std::string SceneParser::NestedTooDeep() {
    return "templates nested more than " + std::to_string(kMaxTemplateDepth) + " deep";
}

}  // namespace platform
