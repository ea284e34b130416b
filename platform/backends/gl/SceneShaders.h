#pragma once
// Sources of the scene's shaders, in the GLSL that version 3.30 core and ES 3.00 share and without
// their version line: GlProgram puts the platform's first. The vertical fog is documented with the
// surface shader in SceneShaders.cpp and in docs/desktop.md.

namespace platform::gl::shaders {

// Meshes: attributes 0 position, 1 normal. Lit (half-Lambert sun + sky/ground ambient) or unlit,
// both with the vertical fog.
extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
// The outline hull: the mesh pushed out along its normals by a width in pixels, back faces only.
extern const char* const kOutlineVertex;
extern const char* const kOutlineFragment;
// A soft round blob on the ground under a unit; attributes 0 position of a unit quad.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
// Camera-facing round particles: attributes 0 position, 1 colour, 2 corner (-1..1).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Coloured lines and triangles of the debug overlay: attributes 0 position, 1 colour.
extern const char* const kColorVertex;
extern const char* const kColorFragment;

}  // namespace platform::gl::shaders
