/*
 * Adds up the straight legs of a corner path and turns a path status into fixed text.
 */
#include "platform/navigation/NavPath.h"

namespace platform {

float PathLength(std::span<const Vector3> corners) {
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i)
        length += math::Distance(corners[i - 1], corners[i]);
    return length;
}

const char* ToString(NavPathStatus status) {
    switch (status) {
        case NavPathStatus::Complete:
            return "Complete";
        case NavPathStatus::Partial:
            return "Partial";
        case NavPathStatus::Invalid:
            return "Invalid";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "Invalid";
}

}  // namespace platform
