#include "platform/json/JsonDocument.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/files/ContentFile.h"
#include "platform/json/AssetError.h"

namespace platform::json {
namespace {

using nlohmann::json;

// A character iterator that reports how far the parser has read, so each SAX event can be tied
// to the place in the text where its token ends.
class CountingIterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    CountingIterator() = default;
    CountingIterator(const char* begin, const char* at, std::size_t* consumed)
        : begin_(begin), at_(at), consumed_(consumed) {}

    reference operator*() const { return *at_; }
    CountingIterator& operator++() {
        ++at_;
        *consumed_ = static_cast<std::size_t>(at_ - begin_);
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at_ == other.at_; }

private:
    const char* begin_ = nullptr;
    const char* at_ = nullptr;
    std::size_t* consumed_ = nullptr;
};

bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':' || c == '[' || c == ']' ||
           c == '{' || c == '}';
}

// Maps byte offsets to lines and columns. Offsets are kept in 32 bits (a content file is far
// smaller), so a file of short lines does not take several times its size in line starts.
class LineTable {
public:
    explicit LineTable(std::string_view text) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size() && i < std::numeric_limits<std::uint32_t>::max(); ++i) {
            if (text[i] == '\n')
                starts_.push_back(static_cast<std::uint32_t>(i + 1));
        }
    }
    Position At(std::size_t offset) const {
        auto it = std::upper_bound(starts_.begin(), starts_.end(), offset,
                                   [](std::size_t at, std::uint32_t start) { return at < start; });
        const std::size_t line = static_cast<std::size_t>(it - starts_.begin());
        const std::size_t column = offset - starts_[line - 1] + 1;
        return {static_cast<int>(std::min<std::size_t>(line, std::numeric_limits<int>::max())),
                static_cast<int>(std::min<std::size_t>(column, std::numeric_limits<int>::max()))};
    }

private:
    std::vector<std::uint32_t> starts_;
};

// The parser's own message without its "[json.exception.parse_error.101] parse error at line L,
// column C: " prefix: the position is given in the file:line:column form instead.
std::string ParserProblem(const std::string& what) {
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos)
            return what.substr(colon + 2);
    }
    const std::size_t bracket = what.find("] ");
    return bracket != std::string::npos ? what.substr(bracket + 2) : what;
}

class Builder {
public:
    Builder(std::string_view text, const std::string& file, const std::size_t& consumed, Value& root)
        : text_(text), file_(file), consumed_(consumed), lines_(text), root_(root) {}

    bool null() { return Place(Value::MakeNull(BareTokenStart())); }
    bool boolean(bool v) { return Place(Value::MakeBool(v, BareTokenStart())); }
    bool number_integer(json::number_integer_t v) {
        return Place(Value::MakeInteger(v, true, static_cast<double>(v), BareTokenStart()));
    }
    bool number_unsigned(json::number_unsigned_t v) {
        const bool fits = v <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max());
        return Place(Value::MakeInteger(fits ? static_cast<std::int64_t>(v) : 0, fits, static_cast<double>(v),
                                        BareTokenStart()));
    }
    bool number_float(json::number_float_t v, const json::string_t&) {
        return Place(Value::MakeFloat(v, BareTokenStart()));
    }
    bool string(json::string_t& v) { return Place(Value::MakeString(std::move(v), StringStart())); }
    bool binary(json::binary_t&) { return true; }  // text JSON has no binary values

    bool start_object(std::size_t) { return Open(Value::MakeObject(lines_.At(consumed_ - 1))); }
    bool start_array(std::size_t) { return Open(Value::MakeArray(lines_.At(consumed_ - 1))); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    bool key(json::string_t& name) {
        const Position at = StringStart();
        // A field given twice would silently keep only one of its values.
        if (GivenBefore(name))
            throw AssetError(file_, at, "", "field '" + name + "' given twice");
        key_ = std::move(name);
        keyPosition_ = at;
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        // The parser stops just after the token it could not use: point at where that token
        // starts (a number or word), or just past the text when it ran out.
        std::size_t offset = position > 0 ? position - 1 : 0;
        if (position > text_.size()) {
            offset = text_.size();
        } else {
            while (offset > 0 && !IsDelimiter(text_[offset]) && !IsDelimiter(text_[offset - 1]) &&
                   text_[offset - 1] != '"')
                --offset;
        }
        throw AssetError(file_, lines_.At(offset), "", ParserProblem(error.what()));
    }

private:
    // Where the string token that just ended opens: the first quote before its closing quote
    // that is not escaped (preceded by an even number of backslashes).
    Position StringStart() const {
        const std::size_t closing = consumed_ - 1;
        for (std::size_t i = closing; i-- > 0;) {
            if (text_[i] != '"')
                continue;
            std::size_t backslashes = 0;
            while (backslashes < i && text_[i - 1 - backslashes] == '\\')
                ++backslashes;
            if (backslashes % 2 == 0)
                return lines_.At(i);
        }
        return lines_.At(0);
    }

    // Where a number or literal that just ended starts. The lexer reads one character past a
    // number before reporting it, so delimiters are skipped first.
    Position BareTokenStart() const {
        std::size_t end = std::min(consumed_, text_.size());
        while (end > 0 && IsDelimiter(text_[end - 1]))
            --end;
        std::size_t start = end;
        while (start > 0 && !IsDelimiter(text_[start - 1]))
            --start;
        return lines_.At(start);
    }

    Value* Insert(Value value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Value& parent = *open_.back();
        if (parent.IsArray()) {
            parent.MutableItems().push_back(std::move(value));
            return &parent.MutableItems().back();
        }
        parent.MutableMembers().push_back({std::move(key_), keyPosition_, std::move(value)});
        return &parent.MutableMembers().back().value;
    }

    bool Place(Value value) {
        Insert(std::move(value));
        return true;
    }

    bool Open(Value container) {
        if (static_cast<int>(open_.size()) >= Document::kMaxDepth)
            throw AssetError(file_, container.position(), "",
                             "nested deeper than " + std::to_string(Document::kMaxDepth) + " levels");
        // Pointers to open containers stay valid: only the innermost open container grows.
        open_.push_back(Insert(std::move(container)));
        keyHashes_.emplace_back();
        return true;
    }

    bool Close() {
        // Finished: what the list reserved for growing is given back before the next one grows.
        open_.back()->ShrinkToFit();
        open_.pop_back();
        keyHashes_.pop_back();
        return true;
    }

    // Whether the innermost open object has a member of this name already. Small objects are
    // searched; a large one keeps the hashes of its keys, so a file of a million distinct keys is
    // read in linear time, not in hours.
    bool GivenBefore(const std::string& name) {
        const Value& object = *open_.back();
        std::unordered_set<std::size_t>& hashes = keyHashes_.back();
        constexpr std::size_t kSearched = 16;
        if (object.Members().size() < kSearched)
            return object.FindMember(name) != nullptr;
        if (hashes.empty()) {
            for (const Member& m : object.Members())
                hashes.insert(std::hash<std::string_view>{}(m.key));
        }
        const bool maybe = !hashes.insert(std::hash<std::string_view>{}(name)).second;
        return maybe && object.FindMember(name) != nullptr;
    }

    std::string_view text_;
    const std::string& file_;
    const std::size_t& consumed_;
    LineTable lines_;
    Value& root_;
    std::vector<Value*> open_;
    std::vector<std::unordered_set<std::size_t>> keyHashes_;  // per open container, for large objects
    std::string key_;
    Position keyPosition_;
};

}  // namespace

Document Document::Parse(std::string_view text, std::string file) {
    Document doc;
    doc.file_ = std::move(file);
    std::size_t consumed = 0;
    const char* begin = text.data();
    Builder builder(text, doc.file_, consumed, doc.root_);
    json::sax_parse(CountingIterator(begin, begin, &consumed),
                    CountingIterator(begin, begin + text.size(), &consumed), &builder);
    return doc;
}

Document Document::Load(const std::filesystem::path& path, std::string file) {
    std::string text;
    try {
        text = ReadContentFile(path);
    } catch (const ContentFileError& e) {
        throw AssetError(std::move(file), e.what());
    }
    return Parse(text, std::move(file));
}

}  // namespace platform::json
