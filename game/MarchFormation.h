#pragma once
// Where the heroes marching to a step stand in its landing area.
//
// The heroes are cut into rows of four in their order (the last row may hold fewer). With L the
// landing area's centre, H its half size and R rows, row r stands at depth L.z + H.z + dz * r with
// dz = 2 * H.z / R. In a row of n heroes, dx = 2 * H.x / n apart: even rows fill from x = L.x + H.x
// towards smaller x, odd rows mirror them from x = L.x - H.x towards larger x, so neighbouring
// rows do not line up behind one another and no two heroes are sent to one point.

#include <vector>

#include "levels/StepData.h"
#include "platform/math/Math.h"

inline constexpr int kMarchRowSize = 4;

// The points of `heroCount` heroes, in hero order.
std::vector<platform::Vector3> MarchFormation(int heroCount, const StepData& step);
