/*
 * Answers with one constant path; no field of the level is read.
 */
#include "levels/LevelData.h"

std::string LevelData::GetLocationPath() const {
    return "Assets/Location_1";
}
