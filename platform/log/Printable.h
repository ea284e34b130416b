#pragma once
// Text from outside (a stored value, a line of a file from another machine) made safe to quote in
// a log line: control characters, which a terminal would act on (ESC starts a sequence that can
// move the cursor or retitle the window, BEL rings, CR overwrites the line), are shown as escapes
// ("\x1b", "\a", "\r") and a backslash as "\\", so the quoted text reads back unambiguously.
// Other characters, UTF-8 included, pass unchanged; the C1 controls U+0080..U+009F, which some
// terminals act on too, and bytes that are not part of well-formed UTF-8 are shown as "\xNN".

#include <string>
#include <string_view>

namespace platform {

std::string Printable(std::string_view text);

}  // namespace platform
