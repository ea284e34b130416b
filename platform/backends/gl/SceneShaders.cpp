#include "platform/backends/gl/SceneShaders.h"

namespace platform::gl::shaders {

const char* const kSurfaceVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Vertical fog: "verticalFogParams" x is the height where the fog begins and y the height where
// it is full; between them it grows linearly, and beyond y it stays full. With the start above
// the end (the usual set-up) everything below the end height sinks into the fog colour; with the
// start below the end the fog rises instead. Equal heights give a hard edge with the fog below it. The fog
// colour's alpha scales how much of it is mixed in, so the default all-zero globals mean no fog.
const char* const kSurfaceFragment = R"(in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uLit;
uniform vec3 uLightDirection;  // towards the light, unit length
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec4 uFogColor;
uniform vec4 uFogParams;
out vec4 fragColor;

float VerticalFog(float height) {
    float start = uFogParams.x;
    float end = uFogParams.y;
    float span = end - start;
    float t;
    if (abs(span) < 1e-5) {
        t = height <= end ? 1.0 : 0.0;
    } else {
        t = clamp((height - start) / span, 0.0, 1.0);
    }
    return t * clamp(uFogColor.a, 0.0, 1.0);
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 color = uColor.rgb;
    if (uLit > 0.5) {
        float halfLambert = dot(n, uLightDirection) * 0.5 + 0.5;
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
        color *= ambient + uLightColor * (halfLambert * halfLambert);
    }
    color = mix(color, uFogColor.rgb, VerticalFog(vWorldPosition.y));
    fragColor = vec4(color, uColor.a);
}
)";

const char* const kOutlineVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uViewport;  // framebuffer pixels
uniform float uWidth;    // framebuffer pixels
void main() {
    vec4 clip = uViewProjection * uModel * vec4(aPosition, 1.0);
    vec4 clipNormal = uViewProjection * vec4(uNormalMatrix * aNormal, 0.0);
    vec2 direction = clipNormal.xy;
    if (dot(direction, direction) > 1e-12)
        direction = normalize(direction);
    // A constant width on screen whatever the distance: offset in pixels, scaled back by w.
    clip.xy += direction * (2.0 * uWidth / uViewport) * clip.w;
    gl_Position = clip;
}
)";

const char* const kOutlineFragment = R"(uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

const char* const kBlobVertex = R"(layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vLocal;
void main() {
    vLocal = aPosition.xz * 2.0;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(in vec2 vLocal;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vLocal);
    float a = uStrength * (1.0 - smoothstep(0.35, 1.0, r));
    fragColor = vec4(0.0, 0.0, 0.0, a);
}
)";

const char* const kParticleVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aCorner;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vCorner;
void main() {
    vColor = aColor;
    vCorner = aCorner;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kParticleFragment = R"(in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r > 1.0)
        discard;
    fragColor = vec4(vColor.rgb, vColor.a * (1.0 - smoothstep(0.55, 1.0, r)));
}
)";

const char* const kColorVertex = R"(layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kColorFragment = R"(in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

}  // namespace platform::gl::shaders
