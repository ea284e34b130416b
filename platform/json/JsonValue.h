#pragma once
// A parsed JSON value that remembers where it starts in its file, so errors in hand-edited data
// can name the line and column to fix. Object members keep the order they were written in.
//
// A value is small (24 bytes): its kind, its position, and either its number or a pointer to its
// text, list or members, so a parsed file takes a few times its size in memory, not a hundred.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::json {

// Lines and columns count from 1; columns count bytes. {0, 0} means "no position".
struct Position {
    int line = 0;
    int column = 0;
    bool operator==(const Position&) const = default;
};

struct Member;

class Value {
public:
    enum class Kind : std::uint8_t { Null, Bool, Integer, Float, String, Array, Object };

    Value() = default;
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Kind kind() const { return kind_; }
    Position position() const { return position_; }

    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsBool() const { return kind_ == Kind::Bool; }
    // A number written without fraction or exponent ("3", "-12").
    bool IsInteger() const { return kind_ == Kind::Integer; }
    bool IsNumber() const { return kind_ == Kind::Integer || kind_ == Kind::Float; }
    bool IsString() const { return kind_ == Kind::String; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // Reading a value of another kind is a programming error; these return a neutral value then.
    bool AsBool() const { return kind_ == Kind::Bool && boolean_; }
    double AsDouble() const;
    // The integer as written; IntegerFits() tells whether it fitted a 64-bit signed integer.
    std::int64_t AsInteger() const { return kind_ == Kind::Integer && integerFits_ ? u_.integer : 0; }
    bool IntegerFits() const { return integerFits_; }
    const std::string& AsString() const;
    const std::vector<Value>& Items() const;
    const std::vector<Member>& Members() const;

    // The member named `key` of an object, or nullptr.
    const Value* Find(std::string_view key) const;
    const Member* FindMember(std::string_view key) const;

    // "a number", "a string", "an object", ... for error messages.
    static std::string_view KindName(Kind kind);
    std::string_view KindName() const { return KindName(kind_); }

    static Value MakeNull(Position at);
    static Value MakeBool(bool v, Position at);
    static Value MakeInteger(std::int64_t v, bool fits, double asDouble, Position at);
    static Value MakeFloat(double v, Position at);
    static Value MakeString(std::string v, Position at);
    static Value MakeArray(Position at);
    static Value MakeObject(Position at);

    // For the document builder; only for an array or an object respectively.
    std::vector<Value>& MutableItems() { return *u_.items; }
    std::vector<Member>& MutableMembers() { return *u_.members; }
    // Gives back what a finished list or object reserved beyond its elements.
    void ShrinkToFit();

private:
    void Release();
    void CopyFrom(const Value& other);

    Kind kind_ = Kind::Null;
    bool boolean_ = false;
    bool integerFits_ = true;
    Position position_;
    union Payload {
        std::int64_t integer;
        double number;  // a Float, or an Integer too large for 64 bits
        std::string* string;
        std::vector<Value>* items;
        std::vector<Member>* members;
    } u_{0};
};

struct Member {
    std::string key;
    Position keyPosition;
    Value value;
};

}  // namespace platform::json
