/*
 * Turns a hero count and a step's landing area into one standing point per hero, row by row.
 */
#include "game/MarchFormation.h"

#include <algorithm>

std::vector<platform::Vector3> MarchFormation(int heroCount, const StepData& step) {
    std::vector<platform::Vector3> points;
    if (heroCount <= 0)
        return points;
    const platform::Vector3 L = step.LandingPosition;
    const platform::Vector3 H = step.LandingHalfSize;
    // Rounds up: 6 heroes give (6 + 3) / 4 = 2 rows, holding 4 and 2. The early return above keeps
    // rows at 1 or more, so the division below is never by zero.
    const int rows = (heroCount + kMarchRowSize - 1) / kMarchRowSize;
    const float dz = 2 * H.z / static_cast<float>(rows);
    points.reserve(static_cast<std::size_t>(heroCount));
    for (int r = 0; r < rows; ++r) {
        const int inRow = std::min(kMarchRowSize, heroCount - r * kMarchRowSize);
        const float dx = 2 * H.x / static_cast<float>(inRow);
        const float z = L.z + H.z + dz * static_cast<float>(r);
        for (int j = 0; j < inRow; ++j) {
            const float offset = dx * static_cast<float>(j);
            const float x = r % 2 == 0 ? L.x + H.x - offset : L.x - H.x + offset;
            points.emplace_back(x, L.y, z);
        }
    }
    return points;
}
