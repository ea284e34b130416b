/*
 * Copies a component by running Fields() twice over one shared tape: on the source with a writer
 * that appends each value, then on the target with a reader that takes them back from the front.
 * Both archives ignore the field names, so position and type alone pair a value with its field.
 * Fields() must therefore visit the same types in the same order when saving and when loading.
 * References are recorded as they stand in the source and remapped only on reading.
 */
#include "platform/core/CloneArchive.h"

#include <cassert>
#include <stdexcept>
#include <variant>
#include <vector>

namespace platform {
namespace {

using TapeValue =
    std::variant<bool, int, float, std::string, Vector2, Vector3, Vector4, Color, Object*, std::size_t>;

// Saves fields onto a tape in the order Fields() visits them.
class TapeWriter final : public Archive {
public:
    explicit TapeWriter(std::vector<TapeValue>& tape) : tape_(tape) {}
    bool IsLoading() const override { return false; }
    void Value(std::string_view, bool& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, int& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, float& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, std::string& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, Vector2& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, Vector3& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, Vector4& v) override { tape_.emplace_back(v); }
    void Value(std::string_view, Color& v) override { tape_.emplace_back(v); }
    void Reference(std::string_view, const RefField& ref) override { tape_.emplace_back(ref.GetObject()); }
    // Shares the int alternative with plain integers; the value names are not needed, since the
    // tape never leaves memory.
    void Enum(std::string_view, int& value, std::span<const std::string_view>) override {
        tape_.emplace_back(value);
    }
    // Records leave no mark on the tape, while a list puts its count ahead of its elements so the
    // reading side learns the length first.
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    void BeginList(std::string_view, std::size_t& count) override { tape_.emplace_back(count); }
    void EndList() override {}

private:
    std::vector<TapeValue>& tape_;
};

// Plays the tape back into a component of the same type.
class TapeReader final : public Archive {
public:
    TapeReader(const std::vector<TapeValue>& tape, const CloneMap& remap) : tape_(tape), remap_(remap) {}
    bool IsLoading() const override { return true; }
    void Value(std::string_view, bool& v) override { v = Next<bool>(); }
    void Value(std::string_view, int& v) override { v = Next<int>(); }
    void Value(std::string_view, float& v) override { v = Next<float>(); }
    void Value(std::string_view, std::string& v) override { v = Next<std::string>(); }
    void Value(std::string_view, Vector2& v) override { v = Next<Vector2>(); }
    void Value(std::string_view, Vector3& v) override { v = Next<Vector3>(); }
    void Value(std::string_view, Vector4& v) override { v = Next<Vector4>(); }
    void Value(std::string_view, Color& v) override { v = Next<Color>(); }
    void Reference(std::string_view, const RefField& ref) override {
        Object* target = Next<Object*>();
        // With a map of A to A2, a reference to A becomes A2, while one to an object outside the
        // copied hierarchy misses the map and keeps its target.
        auto it = remap_.find(target);
        ref.Assign(it != remap_.end() ? it->second : target);
    }
    void Enum(std::string_view, int& value, std::span<const std::string_view>) override {
        value = Next<int>();
    }
    bool BeginRecord(std::string_view) override { return true; }
    void EndRecord() override {}
    void BeginList(std::string_view, std::size_t& count) override { count = Next<std::size_t>(); }
    void EndList() override {}

private:
    template <class T>
    T Next() {
        // Stops before a value lands in the wrong field. On a tape of int 3, float 0.5, the first
        // Next<int> returns 3 and moves pos_ to 1; a second Next<int> finds the float and throws.
        if (pos_ >= tape_.size() || !std::holds_alternative<T>(tape_[pos_])) {
            throw std::logic_error("component fields differ between two objects of the same type");
        }
        return std::get<T>(tape_[pos_++]);
    }

    const std::vector<TapeValue>& tape_;
    const CloneMap& remap_;
    std::size_t pos_ = 0;
};

}  // namespace

void CopyFields(Component& from, Component& to, const CloneMap& remap) {
    // One tape per thread, emptied for each copy and never given back: a level start copies
    // thousands of components, and growing a fresh tape for each was a good part of that.
    thread_local std::vector<TapeValue> tape;
    // Clearing at the start also drops whatever a copy that threw left behind.
    tape.clear();
    TapeWriter writer(tape);
    from.Fields(writer);
    TapeReader reader(tape, remap);
    to.Fields(reader);
    to.SetEnabled(from.enabled());
}

}  // namespace platform
