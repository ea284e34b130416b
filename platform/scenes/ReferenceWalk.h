/*
 * Passes an Archive through a component's Fields and calls a visitor for each reference, with a
 * path rebuilt from a stack of frames. Records and lists push a frame and pop it at their end, and
 * a list's frame counts the elements met so far. Each element must move that counter exactly once,
 * through Path or Skip, or later indices come out wrong.
 */
#pragma once
// Visits every reference field of a component with the field path FieldReader gives it
// ("target", "steps[2].target"), leaving every other field as it is.

#include <functional>
#include <string>

#include "platform/core/Archive.h"

namespace platform {

using ReferenceVisitor = std::function<void(const std::string& path, const RefField& ref)>;

template <class T>
void VisitReferences(T& target, const ReferenceVisitor& visit);

class ReferenceWalk final : public Archive {
public:
    explicit ReferenceWalk(const ReferenceVisitor& visit) : visit_(visit) {
        // The bottom frame has an empty path, so top-level names stand alone. It keeps back()
        // valid as long as begins and ends pair up.
        frames_.push_back({"", false, 0});
    }

    // Loading, so lists keep their size (resize to the size they have) and records are entered.
    bool IsLoading() const override { return true; }
    void Value(std::string_view name, bool&) override { Skip(name); }
    void Value(std::string_view name, int&) override { Skip(name); }
    void Value(std::string_view name, float&) override { Skip(name); }
    void Value(std::string_view name, std::string&) override { Skip(name); }
    void Value(std::string_view name, Vector2&) override { Skip(name); }
    void Value(std::string_view name, Vector3&) override { Skip(name); }
    void Value(std::string_view name, Vector4&) override { Skip(name); }
    void Value(std::string_view name, Color&) override { Skip(name); }
    void Enum(std::string_view name, int&, std::span<const std::string_view>) override { Skip(name); }
    void Reference(std::string_view name, const RefField& ref) override { visit_(Path(name), ref); }
    bool BeginRecord(std::string_view name) override {
        // Path runs before the push, so the name is placed, and counted, in the enclosing frame.
        frames_.push_back({Path(name), false, 0});
        return true;
    }
    void EndRecord() override { frames_.pop_back(); }
    void BeginList(std::string_view name, std::size_t&) override { frames_.push_back({Path(name), true, 0}); }
    void EndList() override { frames_.pop_back(); }

private:
    struct Frame {
        std::string path;
        bool isList;
        std::size_t next;
    };
    // A plain value in a list still uses up an index.
    void Skip(std::string_view name) {
        if (frames_.back().isList)
            ++frames_.back().next;
        (void)name;
    }
    std::string Path(std::string_view name) {
        Frame& f = frames_.back();
        // In a list the name is ignored: the third element of "steps" finds next at 2, becomes
        // "steps[2]" and leaves 3. A reference "target" inside that record is then
        // "steps[2].target".
        if (f.isList)
            return f.path + "[" + std::to_string(f.next++) + "]";
        return f.path.empty() ? std::string(name) : f.path + "." + std::string(name);
    }

    // Held by reference, so the visitor must outlive the walk.
    const ReferenceVisitor& visit_;
    std::vector<Frame> frames_;
};

template <class T>
void VisitReferences(T& target, const ReferenceVisitor& visit) {
    ReferenceWalk walk(visit);
    target.Fields(walk);
}

}  // namespace platform
