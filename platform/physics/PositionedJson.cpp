/*
 * Builds a JSON tree while noting the byte offset where each value starts, and turns such offsets
 * into line and column text. Parse runs nlohmann's SAX parser over an iterator that writes its
 * progress into a shared counter. The builder reads that counter in each event, walks back through
 * the text to the start of the token, and stores the value in the tree and its offset under its
 * JSON pointer. Malformed text or a repeated field ends the parse with a LayerError.
 */
#include "platform/physics/PositionedJson.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/physics/Layers.h"

namespace platform::physics::detail {
namespace {

using nlohmann::json;

// A character iterator that reports how far the parser has read, so each SAX event can be tied
// to the place in the text where its value ends.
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
    // The count goes through a pointer, so copies of the iterator made inside the parser still
    // report to the one counter that the builder reads.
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

// Quotes are not in this set because strings are located by StringStart instead.
bool IsDelimiter(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ':' || c == '[' || c == ']' ||
           c == '{' || c == '}';
}

// Where the string token ending at `closingQuote` opens: the first quote before it that is not
// escaped (preceded by an even number of backslashes).
std::size_t StringStart(std::string_view text, std::size_t closingQuote) {
    // The test runs before the decrement, so the scan starts just before the closing quote, ends
    // at index 0 and never wraps. In "a\"b" the inner quote has one backslash before it and is
    // passed over; the opening quote has none and is returned.
    for (std::size_t i = closingQuote; i-- > 0;) {
        if (text[i] != '"')
            continue;
        std::size_t backslashes = 0;
        while (backslashes < i && text[i - 1 - backslashes] == '\\')
            ++backslashes;
        if (backslashes % 2 == 0)
            return i;
    }
    return 0;
}

// Where a number or literal ends at or before `consumed` starts. The lexer reads one character
// past a number before reporting it, so delimiters are skipped first.
std::size_t BareTokenStart(std::string_view text, std::size_t consumed) {
    // In [12,7] the 12 is reported once the comma is read, with consumed at 4: skipping the comma
    // gives end 3, and walking back to the bracket gives start 1.
    std::size_t end = consumed;
    while (end > 0 && IsDelimiter(text[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !IsDelimiter(text[start - 1]))
        --start;
    return start;
}

// Works character by character so that the ~ of an escape just written is not escaped again: a/b~c
// becomes a~1b~0c.
std::string EscapePointerToken(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The parser's own message without its "[json.exception...] parse error at line L, column C: "
// prefix, since the position is given in the file:line:column form instead.
std::string ParserProblem(const std::string& what) {
    // Looking for the colon only after "column " passes over earlier ones; a message without that
    // form is returned whole.
    const std::size_t column = what.find("column ");
    if (column != std::string::npos) {
        const std::size_t colon = what.find(": ", column);
        if (colon != std::string::npos)
            return what.substr(colon + 2);
    }
    return what;
}

// The SAX handler. It keeps a stack of the containers still open, innermost last, and holds views
// and references to the text, counter, root and offsets, which must outlive it. Returning true
// tells the parser to go on.
class DocumentBuilder {
public:
    DocumentBuilder(std::string_view text, std::string_view fileLabel, const std::size_t& consumed,
                    json& root, std::map<std::string, std::size_t>& starts)
        : text_(text), fileLabel_(fileLabel), consumed_(consumed), root_(root), starts_(starts) {}

    bool null() { return Place(nullptr, BareTokenStart(text_, consumed_)); }
    bool boolean(bool value) { return Place(value, BareTokenStart(text_, consumed_)); }
    bool number_integer(json::number_integer_t value) {
        return Place(value, BareTokenStart(text_, consumed_));
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return Place(value, BareTokenStart(text_, consumed_));
    }
    bool number_float(json::number_float_t value, const json::string_t&) {
        return Place(value, BareTokenStart(text_, consumed_));
    }
    // The closing quote is the last character read at this event, hence consumed_ - 1.
    bool string(json::string_t& value) { return Place(std::move(value), StringStart(text_, consumed_ - 1)); }
    bool binary(json::binary_t&) { return true; }  // text JSON has no binary values

    bool start_object(std::size_t) { return Open(json::object()); }
    bool start_array(std::size_t) { return Open(json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // The check has to happen here, before the second value replaces the first in the tree. The
    // name is escaped because FieldPath undoes the escapes.
    bool key(json::string_t& name) {
        // A field given twice would silently keep only its last value.
        if (open_.back().value->contains(name))
            throw LayerError(
                DescribeOffset(fileLabel_, text_, StringStart(text_, consumed_ - 1)) + ": " +
                PositionedJson::FieldPath(open_.back().pointer + "/" + EscapePointerToken(name)) +
                ": field given twice");
        key_ = std::move(name);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        // The parser's position counts characters read, so position 7 means the character at
        // offset 6; zero stays at the start of the text.
        const std::size_t offset = position > 0 ? position - 1 : 0;
        throw LayerError(DescribeOffset(fileLabel_, text_, offset) + ": " + ParserProblem(error.what()));
    }

private:
    struct OpenValue {
        // Points into the tree. It stays valid while the container is open, because the parent
        // array can grow, and so move its elements, only after this entry is popped.
        json* value;
        std::string pointer;
    };

    // Puts a new value into its parent (or makes it the root) and records where it starts.
    json* Insert(json value, std::size_t start, std::string& pointer) {
        json* placed;
        if (open_.empty()) {
            root_ = std::move(value);
            placed = &root_;
            pointer.clear();
        } else if (OpenValue& parent = open_.back(); parent.value->is_array()) {
            // The size before the push is the new element's index, so the first element gets "/0".
            pointer = parent.pointer + "/" + std::to_string(parent.value->size());
            parent.value->push_back(std::move(value));
            placed = &parent.value->back();
        } else {
            // The pointer takes the escaped key, while the tree below is filled under the raw one.
            pointer = parent.pointer + "/" + EscapePointerToken(key_);
            placed = &((*parent.value)[key_] = std::move(value));
        }
        starts_[pointer] = start;
        return placed;
    }

    bool Place(json value, std::size_t start) {
        std::string pointer;
        Insert(std::move(value), start, pointer);
        return true;
    }

    // The opening bracket is the last character read. Insert must run before the push, while the
    // parent is still on top of the stack.
    bool Open(json container) {
        std::string pointer;
        json* placed = Insert(std::move(container), consumed_ - 1, pointer);
        open_.push_back({placed, std::move(pointer)});
        return true;
    }

    bool Close() {
        open_.pop_back();
        return true;
    }

    std::string_view text_;
    std::string_view fileLabel_;
    const std::size_t& consumed_;
    json& root_;
    std::map<std::string, std::size_t>& starts_;
    std::vector<OpenValue> open_;
    // Name of the field whose value comes next. Nested keys may overwrite it, since a container is
    // placed in its parent when it opens.
    std::string key_;
};

}  // namespace

std::string DescribeOffset(std::string_view fileLabel, std::string_view text, std::size_t offset) {
    if (offset > text.size())
        offset = text.size();
    // For offset 4 in "ab\ncd" the loop meets the newline at 2, so the line is 2, lineStart is 3
    // and the column is 4 - 3 + 1 = 2.
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return std::string(fileLabel) + ":" + std::to_string(line) + ":" + std::to_string(offset - lineStart + 1);
}

PositionedJson PositionedJson::Parse(std::string_view text, std::string_view fileLabel) {
    PositionedJson doc;
    doc.fileLabel_ = fileLabel;
    // The text is copied first, since the iterators and the builder read this copy. The stored
    // positions are offsets rather than pointers, so they still hold after the document is moved.
    doc.text_ = text;
    std::size_t consumed = 0;
    const char* begin = doc.text_.data();
    DocumentBuilder builder(doc.text_, doc.fileLabel_, consumed, doc.root_, doc.starts_);
    json::sax_parse(CountingIterator(begin, begin, &consumed),
                    CountingIterator(begin, begin + doc.text_.size(), &consumed), &builder);
    return doc;
}

std::string PositionedJson::FieldPath(const std::string& pointer) {
    std::string path;
    std::size_t at = 0;
    while (at < pointer.size()) {
        const std::size_t next = std::min(pointer.find('/', at + 1), pointer.size());
        std::string token = pointer.substr(at + 1, next - at - 1);
        // Moving on past each replaced character keeps a decoded ~ from starting another escape:
        // ~01 becomes ~1, not a slash.
        for (std::size_t i = 0; (i = token.find('~', i)) != std::string::npos; ++i)
            token.replace(i, 2, token.compare(i, 2, "~1") == 0 ? "/" : "~");
        const bool index = !token.empty() && token.find_first_not_of("0123456789") == std::string::npos;
        // A dot goes before a name unless it comes first, and none before an index: "/name/0"
        // reads name[0].
        path += index ? "[" + token + "]" : (path.empty() ? "" : ".") + token;
        at = next;
    }
    return path;
}

std::string PositionedJson::Where(const std::string& pointer) const {
    const auto found = starts_.find(pointer);
    return DescribeOffset(fileLabel_, text_, found != starts_.end() ? found->second : 0);
}

}  // namespace platform::physics::detail
