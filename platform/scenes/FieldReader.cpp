/*
 * Hands the members of a JSON object to a type's Fields() list, which asks for them by name. Each
 * read goes through Next, which looks in the innermost open container and returns the value with
 * its full path for error messages. The open containers form the stack frames_, with the outermost
 * object at the bottom, so Begin and End calls must pair up. A value that is absent leaves its
 * target untouched, and one that does not fit throws. Once an object has been read, members that
 * nobody asked for are reported.
 */
#include "platform/scenes/FieldReader.h"

#include <cmath>
#include <limits>

#include "platform/json/AssetError.h"

namespace platform {

FieldReader::FieldReader(const json::Value& object, std::string file, std::string typeName, Options options)
    : file_(std::move(file)), typeName_(std::move(typeName)), options_(std::move(options)) {
    // The frame keeps a pointer to `object`, so the JSON must outlive the reader. `used` gets one
    // flag per member, in the same order as Members().
    frames_.push_back({&object, "", false, 0, std::vector<bool>(object.Members().size()), {}});
}

void FieldReader::Fail(const json::Value& at, const std::string& path, const std::string& problem) const {
    throw AssetError(file_, at.position(), path.empty() ? typeName_ : typeName_ + "." + path, problem);
}

FieldReader::Found FieldReader::Next(std::string_view name) {
    Frame& frame = frames_.back();
    // In a list the name is ignored and position decides. The third read in "steps" gets the path
    // "steps[2]", and a record opened there gives its fields paths such as "steps[2].target".
    if (frame.isList) {
        const std::size_t index = frame.nextIndex++;
        Found found{nullptr, frame.path + "[" + std::to_string(index) + "]"};
        if (frame.container != nullptr && index < frame.container->Items().size())
            found.value = &frame.container->Items()[index];
        return found;
    }
    Found found{nullptr, frame.path.empty() ? std::string(name) : frame.path + "." + std::string(name)};
    // Noted before the lookup, so the hint of known fields also includes those the file leaves
    // out.
    frame.names.emplace_back(name);
    if (frame.container == nullptr)
        return found;
    const auto& members = frame.container->Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].key == name) {
            // CheckUnknown reads this flag later; a member that stays unmarked is reported as
            // unknown.
            frame.used[i] = true;
            found.value = &members[i].value;
            break;
        }
    }
    return found;
}

void FieldReader::CheckUnknown(const Frame& frame) const {
    if (frame.container == nullptr || !frame.container->IsObject())
        return;
    const auto& members = frame.container->Members();
    for (std::size_t i = 0; i < members.size(); ++i) {
        const std::string& key = members[i].key;
        // Ignored keys count only while the outermost object is the sole open frame, so a stray
        // "type" inside a nested record is still an error.
        if (frame.used[i] || (frames_.size() == 1 && options_.ignoredKeys.count(key) > 0))
            continue;
        std::string hint;
        for (const std::string& n : frame.names)
            hint += (hint.empty() ? "" : ", ") + n;
        const std::string path = frame.path.empty() ? key : frame.path + "." + key;
        throw AssetError(file_, members[i].keyPosition, typeName_ + "." + path,
                         hint.empty() ? "unknown field (this type has no fields)"
                                      : "unknown field (known fields: " + hint + ")");
    }
}

void FieldReader::Finish() {
    // Call this after all records and lists are closed; with one still open, the stack is deeper
    // than one frame and the ignored keys would be reported.
    CheckUnknown(frames_.front());
}

float FieldReader::Number(const json::Value& v, const std::string& path) const {
    if (!v.IsNumber())
        Fail(v, path, "expected a number, found " + std::string(v.KindName()));
    const double d = v.AsDouble();
    // Written as a negated <= so that NaN fails too. The test precedes the cast because converting
    // a double beyond float's range is undefined: 1e39 is refused, 3e38 passes.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max()))
        Fail(v, path, "number out of range");
    return static_cast<float>(d);
}

void FieldReader::Value(std::string_view name, bool& v) {
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    if (!f.value->IsBool())
        Fail(*f.value, f.path, "expected true or false, found " + std::string(f.value->KindName()));
    v = f.value->AsBool();
}

void FieldReader::Value(std::string_view name, int& v) {
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    if (f.value->kind() == json::Value::Kind::Float)
        Fail(*f.value, f.path, "expected a whole number");
    if (!f.value->IsInteger())
        Fail(*f.value, f.path, "expected a whole number, found " + std::string(f.value->KindName()));
    const std::int64_t i = f.value->AsInteger();
    // Checked before narrowing: 3000000000 fits std::int64_t but not a 32-bit int.
    if (!f.value->IntegerFits() || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
        Fail(*f.value, f.path, "number out of range");
    v = static_cast<int>(i);
}

void FieldReader::Value(std::string_view name, float& v) {
    const Found f = Next(name);
    if (f.value != nullptr)
        v = Number(*f.value, f.path);
}

void FieldReader::Value(std::string_view name, std::string& v) {
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    if (!f.value->IsString())
        Fail(*f.value, f.path, "expected a string, found " + std::string(f.value->KindName()));
    v = f.value->AsString();
}

template <class V>
void FieldReader::Floats(std::string_view name, V& out, const char* shape) {
    constexpr int N = V::length();
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    if (!f.value->IsArray() || f.value->Items().size() != static_cast<std::size_t>(N))
        Fail(*f.value, f.path, std::string("expected a list of ") + std::to_string(N) + " numbers " + shape);
    // Read into a temporary first, so a bad third number cannot leave `out` with two new
    // components and one old.
    V read;
    for (int i = 0; i < N; ++i)
        read[i] = Number(f.value->Items()[static_cast<std::size_t>(i)], f.path);
    out = read;
}

void FieldReader::Value(std::string_view name, Vector2& v) {
    Floats(name, v, "[x, y]");
}
void FieldReader::Value(std::string_view name, Vector3& v) {
    Floats(name, v, "[x, y, z]");
}
void FieldReader::Value(std::string_view name, Vector4& v) {
    Floats(name, v, "[x, y, z, w]");
}

void FieldReader::Value(std::string_view name, Color& v) {
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    const json::Value& value = *f.value;
    constexpr const char* kShape =
        "expected a colour: [r, g, b, a] or {\"r\": .., \"g\": .., \"b\": .., \"a\": ..}";
    // Starts from the current colour, so the object form changes only the channels it names: {"a":
    // 0.5} on (1, 0, 0, 1) gives (1, 0, 0, 0.5). `v` is assigned only at the end, so an error
    // leaves it whole.
    Color read = v;
    // The order must match kNames below and the order of the list form, since one index serves all
    // of them.
    float* channels[] = {&read.r, &read.g, &read.b, &read.a};
    if (value.IsArray()) {
        if (value.Items().size() != 3 && value.Items().size() != 4)
            Fail(value, f.path, kShape);
        // The list form replaces the whole colour, so three numbers mean an alpha of 1, not the
        // previous alpha.
        read.a = 1;
        for (std::size_t i = 0; i < value.Items().size(); ++i)
            *channels[i] = Number(value.Items()[i], f.path);
    } else if (value.IsObject()) {
        static constexpr std::string_view kNames[] = {"r", "g", "b", "a"};
        for (const json::Member& m : value.Members()) {
            std::size_t i = 0;
            while (i < 4 && kNames[i] != m.key)
                ++i;
            if (i == 4)
                throw AssetError(file_, m.keyPosition, typeName_ + "." + f.path + "." + m.key,
                                 "unknown colour channel (r, g, b, a)");
            *channels[i] = Number(m.value, f.path + "." + m.key);
        }
    } else {
        Fail(value, f.path, kShape);
    }
    v = read;
}

void FieldReader::Reference(std::string_view name, const RefField&) {
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    const json::Value& value = *f.value;
    // Without a table even an explicit null is refused; only an absent field gets past.
    if (options_.references == nullptr)
        Fail(value, f.path, "references to scene objects are not allowed here");
    // A null is stored too, with an empty target, so it can clear a reference read earlier into
    // the same table. An absent field adds no entry.
    ReferenceSpec spec{"", file_, value.position(), typeName_ + "." + f.path, options_.scope};
    if (!value.IsNull()) {
        // "ref" must be the only member; an object with anything beside it is refused as a
        // malformed reference.
        const json::Value* ref =
            value.IsObject() && value.Members().size() == 1 ? value.Find("ref") : nullptr;
        if (ref == nullptr || !ref->IsString() || ref->AsString().empty())
            Fail(value, f.path, "expected a reference {\"ref\": \"object_id/ComponentType\"} or null");
        spec.target = ref->AsString();
    }
    (*options_.references)[f.path] = std::move(spec);
}

void FieldReader::Enum(std::string_view name, int& v, std::span<const std::string_view> names) {
    const Found f = Next(name);
    if (f.value == nullptr)
        return;
    std::string all;
    for (const std::string_view n : names)
        all += (all.empty() ? "" : ", ") + std::string(n);
    if (!f.value->IsString())
        Fail(*f.value, f.path,
             "expected the name of a value (" + all + "), found " + std::string(f.value->KindName()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == f.value->AsString()) {
            // The position in `names` becomes the value, so the list must follow the enum's
            // numbering from 0: the second name stores 1.
            v = static_cast<int>(i);
            return;
        }
    }
    Fail(*f.value, f.path, "unknown value '" + f.value->AsString() + "' (expected one of: " + all + ")");
}

// An absent record opens no frame, so EndRecord belongs only after a true result; otherwise it
// would pop the enclosing frame.
bool FieldReader::BeginRecord(std::string_view name) {
    Found f = Next(name);
    if (f.value == nullptr)
        return false;
    if (!f.value->IsObject())
        Fail(*f.value, f.path,
             "expected an object { field: value }, found " + std::string(f.value->KindName()));
    frames_.push_back(
        {f.value, std::move(f.path), false, 0, std::vector<bool>(f.value->Members().size()), {}});
    return true;
}

void FieldReader::EndRecord() {
    // The check runs while the record is still on the stack, since it needs the frame and its
    // depth.
    CheckUnknown(frames_.back());
    frames_.pop_back();
}

void FieldReader::BeginList(std::string_view name, std::size_t& count) {
    Found f = Next(name);
    // An absent list keeps the elements it has; its elements are then visited with nothing to read.
    if (f.value != nullptr) {
        if (!f.value->IsArray())
            Fail(*f.value, f.path, "expected a list [ ... ], found " + std::string(f.value->KindName()));
        // Tells the caller how many elements to visit: for a list of three, the next three reads
        // take items 0, 1 and 2.
        count = f.value->Items().size();
    }
    // Pushed for an absent list as well, unlike a record, so EndList must follow every BeginList.
    frames_.push_back({f.value, std::move(f.path), true, 0, {}, {}});
}

void FieldReader::EndList() {
    frames_.pop_back();
}

}  // namespace platform
