/*
 * Implements a tagged union that owns at most one heap object directly: a text, a list or a member
 * vector. kind_ decides which field of u_ is live, so the factories set the two to match, the
 * accessors check kind_ before reading, and Release() and CopyFrom() switch on it. Copies are
 * deep, while moves hand over the pointer and leave the source Null.
 */
#include "platform/json/JsonValue.h"

#include <utility>

namespace platform::json {

Value::Value(const Value& other) {
    CopyFrom(other);
}

Value::Value(Value&& other) noexcept
    : kind_(other.kind_),
      boolean_(other.boolean_),
      integerFits_(other.integerFits_),
      position_(other.position_),
      u_(other.u_) {
    // The source must give up its pointer, or both destructors would delete the same object.
    other.kind_ = Kind::Null;
    other.u_.integer = 0;
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The copy is complete before the move releases the old contents, so a failed allocation
        // leaves this value unchanged, and a value can be assigned from one of its own children.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        Release();
        kind_ = other.kind_;
        boolean_ = other.boolean_;
        integerFits_ = other.integerFits_;
        position_ = other.position_;
        u_ = other.u_;
        other.kind_ = Kind::Null;
        other.u_.integer = 0;
    }
    return *this;
}

Value::~Value() {
    Release();
}

// Deleting a vector destroys its elements, which call Release() in turn, so the recursion goes as
// deep as the nesting.
void Value::Release() {
    switch (kind_) {
        case Kind::String:
            delete u_.string;
            break;
        case Kind::Array:
            delete u_.items;
            break;
        case Kind::Object:
            delete u_.members;
            break;
        default:
            break;
    }
    kind_ = Kind::Null;
    u_.integer = 0;
}

void Value::CopyFrom(const Value& other) {
    kind_ = other.kind_;
    boolean_ = other.boolean_;
    integerFits_ = other.integerFits_;
    position_ = other.position_;
    switch (other.kind_) {
        case Kind::String:
            u_.string = new std::string(*other.u_.string);
            break;
        case Kind::Array:
            u_.items = new std::vector<Value>(*other.u_.items);
            break;
        case Kind::Object:
            u_.members = new std::vector<Member>(*other.u_.members);
            break;
        default:
            // Copies the whole union, since an Integer may hold either integer or number.
            u_ = other.u_;
            break;
    }
}

// Shrinks only this value's own vector, not those of its children. The elements may move, so
// pointers got earlier from Find() can dangle.
void Value::ShrinkToFit() {
    if (kind_ == Kind::Array)
        u_.items->shrink_to_fit();
    else if (kind_ == Kind::Object)
        u_.members->shrink_to_fit();
}

// An Integer that did not fit keeps its approximation in number: 9223372036854775808 is one above
// the largest signed 64-bit value, so it reads as about 9.22e18 here while AsInteger() gives 0.
double Value::AsDouble() const {
    if (kind_ == Kind::Float || (kind_ == Kind::Integer && !integerFits_))
        return u_.number;
    if (kind_ == Kind::Integer)
        return static_cast<double>(u_.integer);
    return 0;
}

const std::string& Value::AsString() const {
    static const std::string empty;
    return kind_ == Kind::String ? *u_.string : empty;
}

const std::vector<Value>& Value::Items() const {
    static const std::vector<Value> none;
    return kind_ == Kind::Array ? *u_.items : none;
}

const std::vector<Member>& Value::Members() const {
    static const std::vector<Member> none;
    return kind_ == Kind::Object ? *u_.members : none;
}

// Linear scan in stored order, where the first match wins; for a non-object Members() is empty, so
// the result is nullptr.
const Member* Value::FindMember(std::string_view key) const {
    for (const Member& m : Members()) {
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
    v.integerFits_ = fits;
    if (fits)
        v.u_.integer = i;
    else
        v.u_.number = asDouble;
    v.position_ = at;
    return v;
}

Value Value::MakeFloat(double d, Position at) {
    Value v;
    v.kind_ = Kind::Float;
    v.u_.number = d;
    v.position_ = at;
    return v;
}

Value Value::MakeString(std::string s, Position at) {
    Value v;
    v.kind_ = Kind::String;
    v.u_.string = new std::string(std::move(s));
    v.position_ = at;
    return v;
}

Value Value::MakeArray(Position at) {
    Value v;
    v.kind_ = Kind::Array;
    v.u_.items = new std::vector<Value>();
    v.position_ = at;
    return v;
}

Value Value::MakeObject(Position at) {
    Value v;
    v.kind_ = Kind::Object;
    v.u_.members = new std::vector<Member>();
    v.position_ = at;
    return v;
}

// With 8-byte pointers: three one-byte fields padded to 4, 8 for the position, 4 of padding and 8
// of payload make 24.
static_assert(sizeof(Value) <= 24, "a value stays small: a parsed file is a few times its size");

}  // namespace platform::json
