#pragma once
// The web build's stand-in for Detour's vector helpers (see DetourNavMesh.h here).

inline void dtVcopy(float* dest, const float* a) {
    dest[0] = a[0];
    dest[1] = a[1];
    dest[2] = a[2];
}
