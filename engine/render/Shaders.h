#pragma once
// Shader sources without a version line (GlProgram adds it). They keep to
// what GLSL ES 3.00 offers, so they run on phones as they are.

namespace vantage::shaders {

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmissive;
uniform mat4 uView;
uniform mat4 uProjection;
#ifdef FACE_NORMALS
layout(location = 8) in vec3 aNormal;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vLight;  // what the face's light multiplies its colour by
#endif
// Colour and glow are the instance's own: flat, so no pixel interpolates them.
#ifndef NO_FOG
out vec3 vViewPosition;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
flat out vec3 vEmissive;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 viewPosition = uView * (model * vec4(aPosition, 1.0));
#ifndef NO_FOG
    vViewPosition = viewPosition.xyz;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    vColor = aColor;
    vEmissive = aEmissive.rgb;
#ifdef FACE_NORMALS
    // The model's cofactor matrix carries normals under any scale; the face
    // then turns to the eye as the slope-shaded ones do.
    mat3 m = mat3(model);
    mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vec3 n = normalize(mat3(uView) * (cofactor * aNormal));
    if (dot(n, viewPosition.xyz) > 0.0) n = -n;
    float sun = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    vLight = uAmbient * (0.75 + 0.25 * sky) + uLightColor * sun;
#endif
    gl_Position = uProjection * viewPosition;
}
)";

// Faces are shaded flat from the slope of the view-space position, so meshes
// need no normals and every primitive gets the faceted low-poly look. Built in
// variants (LIT, TEXTURED defined or not): a software rasteriser runs both
// sides of a branch, so a surface pays only for what it uses.
inline constexpr const char* kMeshFragment = R"(
#ifndef NO_FOG
in vec3 vViewPosition;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
flat in vec4 vColor;
flat in vec3 vEmissive;
#ifdef FACE_NORMALS
flat in vec3 vLight;
#endif
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 color = base.rgb;
#if defined(FACE_NORMALS)
    color = base.rgb * vLight;
#elif defined(LIT)
    vec3 n = normalize(cross(dFdx(vViewPosition), dFdy(vViewPosition)));
    if (dot(n, vViewPosition) > 0.0) n = -n;
    float sun = max(dot(n, -uLightDirection), 0.0);
    float sky = 0.5 + 0.5 * n.y;
    color = base.rgb * (uAmbient * (0.75 + 0.25 * sky) + uLightColor * sun);
#endif
    color += vEmissive;
#ifdef NO_FOG
    fragColor = vec4(color, base.a);
#else
    float distance = length(vViewPosition);
    float fog = uFog.z * clamp((distance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    fragColor = vec4(mix(color, uFogColor, fog), base.a);
#endif
}
)";

// The mesh shader's variants, indexed by lit (1) + textured (2) + lit by
// per-vertex face normals (4, lit only), then those lit by face normals
// without fog (6, 7): with no fog to find, no pixel of theirs interpolates
// anything but its depth.
inline constexpr const char* kMeshVariants[8] = {
    "",
    "#define LIT\n",
    "#define TEXTURED\n",
    "#define LIT\n#define TEXTURED\n",
    "#define FACE_NORMALS\n",
    "#define FACE_NORMALS\n#define TEXTURED\n",
    "#define FACE_NORMALS\n#define NO_FOG\n",
    "#define FACE_NORMALS\n#define TEXTURED\n#define NO_FOG\n"};

// Corners in normalised device coordinates: one triangle over the whole
// view, or the pieces of it no occluder covers.
inline constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uViewToWorld;
uniform vec2 uTanHalf;
out vec3 vDirection;
void main() {
    vec2 corner = aCorner;
    vDirection = (uViewToWorld * vec4(corner * uTanHalf, -1.0, 0.0)).xyz;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// Built twice: by day (a bright zenith) the stars and moon are left out, as a
// software rasteriser would run their code for every sky pixel anyway.
inline constexpr const char* kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
#ifdef NIGHT
uniform float uNight;  // 0 by day, 1 in full night
#endif
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDirection);
    vec3 color = d.y >= 0.0 ? mix(uHorizon, uTop, pow(d.y, 0.55))
                            : mix(uHorizon, uGround, min(1.0, -d.y * 6.0));
    float sun = max(dot(d, -uSunDirection), 0.0);
#ifdef NIGHT
    // By night the sun's disc gives way to stars and a moon.
    float night = uNight;
    color += uSunColor * (pow(sun, 900.0) * 2.0 * (1.0 - night) + pow(sun, 12.0) * 0.18);
    if (d.y > 0.0) {
        vec3 cell = floor(d * 260.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        float star = step(0.9975, h) * (0.45 + 0.55 * fract(h * 911.0));
        color += vec3(0.9, 0.92, 1.0) * star * night * smoothstep(0.02, 0.2, d.y);
        vec3 moonDir = normalize(vec3(0.35, 0.42, 0.84));
        float m = dot(d, moonDir);
        float disc = smoothstep(0.99968, 0.99978, m);
        color = mix(color, vec3(0.93, 0.92, 0.84), disc * night);
        color += vec3(0.5, 0.55, 0.7) * pow(max(m, 0.0), 600.0) * 0.25 * night;
    }
#else
    color += uSunColor * (pow(sun, 900.0) * 2.0 + pow(sun, 12.0) * 0.18);
#endif
    fragColor = vec4(color, 1.0);
}
)";

inline constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
#ifdef PLAIN
out vec4 vColor;  // a smooth picture's colours across its mesh
#else
flat out vec4 vColor;  // one tint per image
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
#ifdef PLAIN
in vec4 vColor;
#else
flat in vec4 vColor;
#endif
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef PLAIN
    fragColor = vColor;  // no texture to read: a third of a wash's cost
#else
    fragColor = vColor * texture(uTexture, vUv);
#endif
}
)";

}  // namespace vantage::shaders
