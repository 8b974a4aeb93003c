// GLSL sources of the renderer's programs.
#pragma once

namespace engine::shaders {

// What the mesh program holds, and where it reads its vertices, for the code that feeds it too:
// its sources take these numbers as the defines MAX_BONES, MAX_LIGHTS and *_AT.
inline constexpr int kMaxBones = 48;
inline constexpr int kMaxLights = 4;
enum MeshAttribute : unsigned {
    kPositionAt,
    kNormalAt,
    kUvAt,
    kWeightsAt,
    kBonesAt,
    kWorldAt,  // a mat4: four locations from here
};

// Objects: rigid or skinned meshes, lit per vertex like the fixed-function pipeline the game
// was made for (diffuse and ambient from the material, emissive added, the sum clamped), then
// multiplied by the texture per pixel. Each kind of draw is a program of its own, chosen by
// defines rather than by uniforms: llvmpipe runs every branch of a shader masked, so a branch
// left to a uniform costs both of its sides on every vertex and pixel.
//   SKINNED      placed by four weighted bones (else by the mesh's node)
//   INSTANCED    placed by the per-instance matrix aWorld (else by uWorld)
//   LIT          lit by LIGHT_COUNT lights, bit i of POINT_LIGHTS set for a point light
//   TEXTURED     multiplied by the texture
//   CUT_OUT      texels at or below the colour key's alpha are discarded
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = POSITION_AT) in vec3 aPosition;
layout(location = NORMAL_AT) in vec3 aNormal;
layout(location = UV_AT) in vec2 aUv;
layout(location = WEIGHTS_AT) in vec4 aWeights;
layout(location = BONES_AT) in uvec4 aBones;
layout(location = WORLD_AT) in mat4 aWorld;
uniform mat4 uWorld;
uniform mat4 uViewProjection;
uniform mat4 uBones[MAX_BONES];
uniform vec4 uDiffuse;
uniform vec3 uEmissive;
uniform vec3 uAmbient;
uniform vec4 uLightPosition[MAX_LIGHTS];  // xyz: a point light's position, or a light's direction
uniform vec3 uLightColor[MAX_LIGHTS];
uniform float uLightRange[MAX_LIGHTS];
uniform float uAlphaFactor;
out vec4 vColor;
out vec2 vUv;
void main() {
    vec4 position = vec4(aPosition, 1.0);
    vec3 normal = aNormal;
#if SKINNED
    mat4 skin = uBones[aBones.x] * aWeights.x + uBones[aBones.y] * aWeights.y +
                uBones[aBones.z] * aWeights.z + uBones[aBones.w] * aWeights.w;
    position = skin * position;
    normal = mat3(skin) * normal;
#endif
#if INSTANCED
    mat4 placement = aWorld;
#else
    mat4 placement = uWorld;
#endif
    vec4 world = placement * position;
    vec3 color = uDiffuse.rgb;
#if LIT
    vec3 n = normalize(mat3(placement) * normal);
    vec3 light = uAmbient;
    for (int i = 0; i < LIGHT_COUNT; ++i) {
        vec3 toLight;
        float attenuation = 1.0;
        if (((POINT_LIGHTS >> i) & 1) != 0) {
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
#endif
    vColor = vec4(color, uDiffuse.a * uAlphaFactor);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// A shader that may discard makes llvmpipe shade every hidden fragment before the depth test,
// so only the cut-out programs have the discard.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#if CUT_OUT
    if (texel.a < 0.5 / 255.0) discard;
#endif
    oColor = vColor * texel;
#else
    oColor = vColor;
#endif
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

// One program per way of drawing, as for meshes: ALPHA 0 fills with the colour alone; 1 takes
// the picture without its alpha, 2 cut out where its alpha is below half, 3 with its alpha
// (for blending). A plain textured quad without branches is also one that llvmpipe draws on
// its fast path for simple shaders.
inline constexpr const char* kQuadFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 oColor;
void main() {
#if ALPHA == 0
    oColor = uColor;
#elif ALPHA == 1
    oColor = vec4(texture(uTexture, vUv).rgb, 1.0) * uColor;
#else
    vec4 texel = texture(uTexture, vUv);
#if ALPHA == 2
    if (texel.a < 0.5) discard;
#endif
    oColor = texel * uColor;
#endif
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
