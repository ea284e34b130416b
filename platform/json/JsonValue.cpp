#include "platform/json/JsonValue.h"

#include <utility>

namespace platform::json {

double Value::AsDouble() const {
    if (kind_ == Kind::Float || kind_ == Kind::Integer)
        return number_;
    return 0;
}

const Member* Value::FindMember(std::string_view key) const {
    for (const Member& m : members_) {
        if (m.key == key)
            return &m;
    }
    return nullptr;
}

const Value* Value::Find(std::string_view key) const {
    const Member* m = FindMember(key);
    return m != nullptr ? &m->value : nullptr;
}

std::string_view Value::KindName(Kind kind) {
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "true or false";
        case Kind::Integer:
        case Kind::Float:
            return "a number";
        case Kind::String:
            return "a string";
        case Kind::Array:
            return "a list";
        case Kind::Object:
            return "an object";
    }
    return "a value";
}

Value Value::MakeNull(Position at) {
    Value v;
    v.position_ = at;
    return v;
}

Value Value::MakeBool(bool b, Position at) {
    Value v;
    v.kind_ = Kind::Bool;
    v.boolean_ = b;
    v.position_ = at;
    return v;
}

Value Value::MakeInteger(std::int64_t i, bool fits, double asDouble, Position at) {
    Value v;
    v.kind_ = Kind::Integer;
    v.integer_ = i;
    v.integerFits_ = fits;
    v.number_ = asDouble;
    v.position_ = at;
    return v;
}

Value Value::MakeFloat(double d, Position at) {
    Value v;
    v.kind_ = Kind::Float;
    v.number_ = d;
    v.position_ = at;
    return v;
}

Value Value::MakeString(std::string s, Position at) {
    Value v;
    v.kind_ = Kind::String;
    v.string_ = std::move(s);
    v.position_ = at;
    return v;
}

Value Value::MakeArray(Position at) {
    Value v;
    v.kind_ = Kind::Array;
    v.position_ = at;
    return v;
}

Value Value::MakeObject(Position at) {
    Value v;
    v.kind_ = Kind::Object;
    v.position_ = at;
    return v;
}

}  // namespace platform::json
