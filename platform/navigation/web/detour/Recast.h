#pragma once
// The web build's stand-in for the part of Recast's header the navigation reads after a build
// (see DetourNavMesh.h here): the solid voxels, copied out of the web module with their spans.

struct rcSpan {
    unsigned int smin : 13;
    unsigned int smax : 13;
    unsigned int area : 6;
    rcSpan* next;
};

struct rcHeightfield {
    int width = 0;
    int height = 0;
    float bmin[3] = {0, 0, 0};
    float bmax[3] = {0, 0, 0};
    float cs = 0;
    float ch = 0;
    rcSpan** spans = nullptr;
};
