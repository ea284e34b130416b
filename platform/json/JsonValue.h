#pragma once
// A parsed JSON value that remembers where it starts in its file, so errors in hand-edited data
// can name the line and column to fix. Object members keep the order they were written in.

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
    enum class Kind { Null, Bool, Integer, Float, String, Array, Object };

    Value() = default;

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
    std::int64_t AsInteger() const { return integer_; }
    bool IntegerFits() const { return integerFits_; }
    const std::string& AsString() const { return string_; }
    const std::vector<Value>& Items() const { return items_; }
    const std::vector<Member>& Members() const { return members_; }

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

    // For the document builder.
    std::vector<Value>& MutableItems() { return items_; }
    std::vector<Member>& MutableMembers() { return members_; }

private:
    Kind kind_ = Kind::Null;
    Position position_;
    bool boolean_ = false;
    bool integerFits_ = true;
    std::int64_t integer_ = 0;
    double number_ = 0;
    std::string string_;
    std::vector<Value> items_;
    std::vector<Member> members_;
};

struct Member {
    std::string key;
    Position keyPosition;
    Value value;
};

}  // namespace platform::json
