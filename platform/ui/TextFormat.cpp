/*
 * Expands numbered placeholders in one left-to-right pass; inserted arguments are not scanned
 * again, so braces inside them stay as they are.
 */
#include "platform/ui/TextFormat.h"

namespace platform {

std::string FormatText(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const char c = format[i];
        // Tested before placeholders, so "{{0}}" comes out as "{0}".
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            std::size_t end = i + 1;
            std::size_t index = 0;
            bool digits = false;
            // Stopping once index reaches the argument count keeps a long digit run from
            // overflowing. With two arguments, "{12}" reads 1, then 12, and is kept as written.
            while (end < format.size() && format[end] >= '0' && format[end] <= '9' && index < args.size()) {
                index = index * 10 + static_cast<std::size_t>(format[end] - '0');
                digits = true;
                ++end;
            }
            if (digits && end < format.size() && format[end] == '}' && index < args.size()) {
                out += args[index];
                i = end + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace platform
