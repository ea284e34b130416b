/*
 * Escapes text for a log line in one pass from left to right. Named escapes are tried first, then
 * plain ASCII, then a multi-byte character that decodes as valid UTF-8. Whatever none of these
 * takes comes out as hex escapes, so every step consumes at least one byte and malformed input
 * cannot stall the scan.
 */
#include "platform/log/Printable.h"

#include <cstdio>

namespace platform {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", byte);
    out += hex;
}

// The length of the well-formed UTF-8 character at text[i] that is not a C1 control, or 0.
std::size_t PrintableCharacterLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    // Leads 0xc0 and 0xc1 could only begin overlong forms, and those above 0xf4 only codes past
    // U+10FFFF, so they all end in the 0 return.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        code = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        code = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xc0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: c3 a9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xe9.
        code = (code << 6) | (next & 0x3f);
    }
    // Indexed by length: the smallest code that needs that many bytes. The bytes e0 80 80 decode
    // to 0, below 0x800, so they are refused as overlong.
    const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < shortest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return 0;
    if (code >= 0x80 && code <= 0x9f)
        return 0;
    return length;
}

}  // namespace

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const char* named = nullptr;
        switch (c) {
            case '\\':
                named = "\\\\";
                break;
            case '\a':
                named = "\\a";
                break;
            case '\b':
                named = "\\b";
                break;
            case '\t':
                named = "\\t";
                break;
            case '\n':
                named = "\\n";
                break;
            case '\r':
                named = "\\r";
                break;
            default:
                break;
        }
        if (named != nullptr) {
            out += named;
            ++i;
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
            ++i;
        } else if (const std::size_t length = c >= 0x80 ? PrintableCharacterLength(text, i) : 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            // Other controls, C1 controls and bytes that are not UTF-8: shown byte by byte.
            const bool c1 = c == 0xc2 && i + 1 < text.size() &&
                            static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                            static_cast<unsigned char>(text[i + 1]) <= 0x9f;
            // A C1 control takes both its bytes, so c2 85 becomes "\xc2\x85". Otherwise one byte
            // is taken and the next is examined afresh: ff 41 gives "\xffA".
            const std::size_t bytes = c1 ? 2 : 1;
            for (std::size_t k = 0; k < bytes; ++k)
                AppendHex(out, static_cast<unsigned char>(text[i + k]));
            i += bytes;
        }
    }
    return out;
}

}  // namespace platform
