#pragma once
// A scene named by its project path ("Assets/Levels/Level_3.skene"), as set in the editor. Empty
// until set. Written in data files as the plain path string.

#include <string>

struct SceneReference {
    std::string path;

    operator const std::string&() const { return path; }
    bool IsSet() const { return !path.empty(); }
};
