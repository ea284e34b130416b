/*
 * Overwrites the global fog values that shaders read, packing the start and end heights into one
 * vector's x and y.
 */
#include "effects/VerticalFog.h"

#include "platform/render/ShaderGlobals.h"

namespace Frelk::Runtime::MeshUtility {

void VerticalFog::Apply() {
    platform::ShaderGlobals& globals = platform::ShaderGlobals::Current();
    globals.SetGlobalColor(colorName, verticalFogColor);
    globals.SetGlobalVector(paramsName, platform::Vector4(verticalFogStart, verticalFogEnd, 0, 0));
}

}  // namespace Frelk::Runtime::MeshUtility
