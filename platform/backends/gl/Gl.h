#pragma once
// The one way the drawing code reaches OpenGL: the OpenGL 3.3 core functions through libepoxy on
// the desktop, OpenGL ES 3.0 (WebGL 2) in the browser. The code below this folder keeps to what
// both have, so the same renderer draws on either.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::gl {

// The first lines of every shader, put before its source when it is compiled: GLSL 3.30 core on
// the desktop, GLSL ES 3.00 with high float precision in the browser (the sources themselves keep
// to the language both share).
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
#endif

}  // namespace platform::gl
