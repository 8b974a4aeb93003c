// GLSL sources of the renderer's programs.
#pragma once

namespace engine::shaders {

// Objects: rigid or skinned meshes, lit per vertex like the fixed-function pipeline the game
// was made for (diffuse and ambient from the material, emissive added, the sum clamped), then
// multiplied by the texture per pixel.
inline constexpr const char* kMeshVertex = R"(#version 330 core
const int kMaxLights = 4;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aWeights;
layout(location = 4) in uvec4 aBones;
layout(location = 5) in mat4 aWorld;  // per instance, in place of uWorld when uInstanced
uniform mat4 uWorld;
uniform bool uInstanced;
uniform mat4 uViewProjection;
uniform bool uSkinned;
uniform mat4 uBones[48];
uniform vec4 uDiffuse;
uniform vec3 uEmissive;
uniform bool uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPosition[kMaxLights];  // w 1: point light at xyz; w 0: light along xyz
uniform vec3 uLightColor[kMaxLights];
uniform float uLightRange[kMaxLights];
uniform float uAlphaFactor;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
    if (uSkinned) {
        mat4 skin = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y +
                    uBones[aBones.z] * aWeights.z + uBones[aBones.w] * aWeights.w;
        position = skin * position;
        normal = mat3(skin) * normal;
    }
    mat4 placement = uInstanced ? aWorld : uWorld;
    vec4 world = placement * position;
    vec3 color = uDiffuse.rgb;
    if (uLit) {
        vec3 n = normalize(mat3(placement) * normal);
        vec3 light = uAmbient;
        for (int i = 0; i < uLightCount; ++i) {
            vec3 toLight;
            float attenuation = 1.0;
            if (uLightPosition[i].w > 0.5) {
                vec3 offset = uLightPosition[i].xyz - world.xyz;
                float distance = length(offset);
                toLight = offset / max(distance, 1e-4);
                attenuation = clamp(1.0 - distance / uLightRange[i], 0.0, 1.0);
            } else {
                toLight = -uLightPosition[i].xyz;
            }
            light += uLightColor[i] * max(dot(n, toLight), 0.0) * attenuation;
        }
        color = clamp(uDiffuse.rgb * light + uEmissive, 0.0, 1.0);
    }
    vColor = vec4(color, uDiffuse.a * uAlphaFactor);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform float uCutOff;
out vec4 oColor;
void main() {
    vec4 texel = uTextured ? texture(uTexture, vUv) : vec4(1.0);
    if (texel.a < uCutOff) discard;
    oColor = vColor * texel;
}
)";

// The same without the cut-out, for opaque objects whose pictures have no keyed-out texels: a
// shader that may discard makes llvmpipe shade every hidden fragment before the depth test.
inline constexpr const char* kMeshSolidFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 oColor;
void main() {
    vec4 texel = uTextured ? texture(uTexture, vUv) : vec4(1.0);
    oColor = vColor * texel;
}
)";

// 2D: one rectangle in picture pixels (origin top left), turned clockwise about its top-left
// corner, filled with a colour or a picture.
inline constexpr const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;      // x, y, width, height in pixels
uniform float uAngle;    // degrees clockwise
uniform vec2 uPicture;   // picture size in pixels
out vec2 vUv;
void main() {
    vec2 local = aCorner * uRect.zw;
    float a = radians(uAngle);
    vec2 turned = vec2(local.x * cos(a) - local.y * sin(a), local.x * sin(a) + local.y * cos(a));
    vec2 pixel = uRect.xy + turned;
    gl_Position = vec4(pixel.x / uPicture.x * 2.0 - 1.0, 1.0 - pixel.y / uPicture.y * 2.0, 0.0, 1.0);
    vUv = aCorner;
}
)";

inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uUseTextureAlpha;
uniform bool uCutOut;
uniform vec4 uColor;
out vec4 oColor;
void main() {
    vec4 texel = uTextured ? texture(uTexture, vUv) : vec4(1.0);
    if (!uUseTextureAlpha) texel.a = 1.0;
    if (uCutOut && texel.a < 0.5) discard;
    oColor = texel * uColor;
}
)";

// Particles: camera-facing textured squares, built on the CPU in world space.
inline constexpr const char* kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
}
)";

inline constexpr const char* kParticleFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform bool uTextured;
out vec4 oColor;
void main() {
    oColor = uTextured ? texture(uTexture, vUv) : vec4(1.0);
}
)";

}  // namespace engine::shaders
