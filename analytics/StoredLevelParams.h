#pragma once
// The text form in which the parameters of the last level start are kept in the preference store,
// so that an event of a later run can repeat them:
//   level_number=4;level_name=Level_4;level_count=12;...;level_type=normal
// Nothing is escaped: a text holding ";" or "=" does not read back as it was written.

#include <stdexcept>
#include <string>
#include <string_view>

#include "analytics/ParameterMap.h"

namespace Quenda::Analytics {

class StoredLevelParamsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// key "=" value text for each entry, joined with ";", no ";" at the end.
std::string FormatStoredLevelParams(const ParameterMap& params);

// Splits at ";" (empty pieces dropped), then each piece at "=": the first part is the key, the
// second the value, kept as text; parts after a second "=" are dropped. Throws
// StoredLevelParamsError when a piece holds no "=" or a key occurs twice.
ParameterMap ParseStoredLevelParams(std::string_view stored);

}  // namespace Quenda::Analytics
