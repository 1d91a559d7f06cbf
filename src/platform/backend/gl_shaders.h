/*
 * Holds the GLSL text for the renderer's programs, in vertex and fragment pairs. The lighting is a
 * macro so that literal concatenation pastes it ahead of both the mesh and the character fragment
 * code, which then call shade, and shade ends in fogged. Fog depends on world distance to uCamPos,
 * so these vertex stages pass the world position on beside the clip position. Attribute locations
 * are fixed by the layout qualifiers, and the vertex array set up for a program has to use the
 * same numbers.
 */
#pragma once
// Shader bodies (the #version line is added by gl::BuildProgram). Kept to what GLSL 3.30 core
// and GLSL ES 3.00 both accept.

namespace rw::shaders {

// Lighting shared by meshes and characters: one sun, ambient, a hint of sky from above, a soft
// highlight, and fog towards the horizon colour.
#define RW_LIGHTING                                                                              \
    "uniform vec3 uSunDir;\n"                                                                    \
    "uniform vec3 uSunColor;\n"                                                                  \
    "uniform vec3 uAmbient;\n"                                                                   \
    "uniform vec3 uCamPos;\n"                                                                    \
    "uniform vec3 uFogColor;\n"                                                                  \
    "uniform vec3 uFog;\n" /* start, end, on */                                                  \
    "vec3 fogged(vec3 c, vec3 world) {\n"                                                        \
    "  float d = length(world - uCamPos);\n"                                                     \
    "  float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);\n"        \
    "  return mix(c, uFogColor, f);\n"                                                           \
    "}\n"                                                                                        \
    "vec3 shade(vec3 base, vec3 n, vec3 world, float unlit, float rim) {\n"                      \
    "  vec3 L = -normalize(uSunDir);\n"                                                          \
    "  vec3 V = normalize(uCamPos - world);\n"                                                   \
    "  float ndl = dot(n, L);\n"                                                                 \
    "  float wrap = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);\n"                                     \
    "  vec3 lit = base * (uAmbient + uSunColor * wrap * 0.52 + 0.06 * (n.y * 0.5 + 0.5));\n"     \
    "  vec3 H = normalize(L + V);\n"                                                             \
    "  lit += uSunColor * pow(max(dot(n, H), 0.0), 28.0) * 0.10;\n"                              \
    "  lit += vec3(rim) * pow(1.0 - max(dot(n, V), 0.0), 3.0);\n"                                \
    "  return fogged(mix(lit, base, unlit), world);\n"                                           \
    "}\n"

// Locations 2 to 5 bring in the model matrix one column at a time, because a vertex attribute
// holds at most four floats. The normal goes through the matrix's upper 3x3 part and may change
// length, which kMeshFs undoes. Only the x part of iParams is read.
inline const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out float vUnlit;
void main() {
  mat4 m = mat4(iM0, iM1, iM2, iM3);
  vec4 w = m * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vColor = iColor;
  vUnlit = iParams.x;
  gl_Position = uViewProj * w;
}
)";

// Interpolated normals come out shorter than one, hence the normalize before shading. In shade,
// sunlight wraps past the edge: a dot product of 0 still gives 0.35 / 1.35, about 0.26, and it
// reaches zero at -0.35. With vUnlit at 1 the base colour skips the light but still gets fog, as
// the mix happens inside the fogged call.
inline const char* kMeshFs = RW_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vUnlit;
out vec4 outColor;
void main() {
  vec3 n = normalize(vNormal);
  outColor = vec4(shade(vColor.rgb, n, vWorld, vUnlit, 0.0), vColor.a);
}
)";

// The two body offsets are added before skinning, so they are in the rest pose and follow the
// joints. Joint indices arrive as floats; adding 0.5 before the cut to int rounds them, and they
// must lie in 0 to 12. The weights should sum to 1, since the position is used without dividing by
// w. vLocal keeps the undeformed position so that patterns stick to the body as it moves.
inline const char* kSkinVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aFat;
layout(location = 3) in vec3 aThin;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in float aRegion;
uniform mat4 uJoints[13];
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec2 uBlend;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out float vRegion;
void main() {
  vec3 p = aPos + aFat * uBlend.x + aThin * uBlend.y;
  mat4 s = uJoints[int(aJoints.x + 0.5)] * aWeights.x + uJoints[int(aJoints.y + 0.5)] * aWeights.y
         + uJoints[int(aJoints.z + 0.5)] * aWeights.z + uJoints[int(aJoints.w + 0.5)] * aWeights.w;
  mat4 m = uModel * s;
  vec4 w = m * vec4(p, 1.0);
  vWorld = w.xyz;
  vNormal = mat3(m) * aNormal;
  vLocal = aPos;
  vRegion = aRegion;
  gl_Position = uViewProj * w;
}
)";

// The region number picks a palette slot from 0 to 7, and only regions 1 and 2 take a pattern,
// using slot 4 as accent. Pattern 1 repeats every 1/14 unit of height with 35% accent, 2 puts a
// dot in each cell, and 3 lights cells whose hash exceeds 0.9, each pulsing at its own phase.
// Palette alpha is ignored: characters are written opaque.
inline const char* kSkinFs = RW_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in float vRegion;
uniform vec4 uPalette[8];
uniform int uPattern;
uniform float uTime;
out vec4 outColor;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
  int r = int(vRegion + 0.5);
  vec4 c = uPalette[r];
  float unlit = 0.0;
  if (r == 1 || r == 2) {
    vec4 accent = uPalette[4];
    if (uPattern == 1 && fract(vLocal.y * 14.0) < 0.35) c = accent;
    if (uPattern == 2 && length(fract(vec2(vLocal.x * 18.0 + vLocal.z * 18.0, vLocal.y * 18.0)) - 0.5) < 0.2) c = accent;
    if (uPattern == 3) {
      float g = hash(floor(vLocal * 70.0));
      float tw = 0.5 + 0.5 * sin(uTime * 6.0 + g * 40.0);
      if (g > 0.9) { c = mix(c, accent + vec4(0.3), tw); unlit = 0.6 * tw; }
    }
  }
  if (r == 5) unlit = 0.5;
  vec3 n = normalize(vNormal);
  outColor = vec4(shade(c.rgb, n, vWorld, unlit, 0.22), 1.0);
}
)";

// Makes one triangle from gl_VertexID alone, without vertex attributes: ids 0, 1 and 2 give
// (-1,-1), (3,-1) and (-1,3), which covers the whole screen. Depth lands exactly on the far plane,
// so against a buffer cleared to 1 a strict less-than test would reject it.
inline const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel onto the far plane and subtracts the camera to get a view ray; its y picks
// the gradient. Below the horizon the bottom colour is fully reached at y = -0.25. Clouds are
// seven groups of three puffs at fixed directions, so they stay put as the camera moves. A puff
// compares cosines: size 0.0016 begins at 0.9984, about 3.2 degrees from its centre.
inline const char* kSkyFs = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uCamPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uClouds;
out vec4 outColor;
float puff(vec3 d, vec3 c, float size) { return smoothstep(1.0 - size, 1.0 - size * 0.55, dot(d, c)); }
void main() {
  vec4 far = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(far.xyz / far.w - uCamPos);
  float t = d.y;
  vec3 c = t > 0.0 ? mix(uHorizon, uTop, pow(clamp(t, 0.0, 1.0), 0.55)) : mix(uHorizon, uBottom, sqrt(clamp(-t * 4.0, 0.0, 1.0)));
  vec3 L = -normalize(uSunDir);
  c += uSunColor * (pow(max(dot(d, L), 0.0), 300.0) * 0.8 + pow(max(dot(d, L), 0.0), 12.0) * 0.12);
  if (uClouds > 0.5 && t > 0.0) {
    float cl = 0.0;
    for (int i = 0; i < 7; ++i) {
      float a = float(i) * 0.9 + 0.3;
      float e = 0.10 + 0.06 * float(i % 3);
      vec3 cd = normalize(vec3(sin(a), e, cos(a)));
      vec3 side = normalize(cross(cd, vec3(0.0, 1.0, 0.0)));
      cl = max(cl, puff(d, cd, 0.0016));
      cl = max(cl, puff(d, normalize(cd + side * 0.045 - vec3(0.0, 0.012, 0.0)), 0.0011));
      cl = max(cl, puff(d, normalize(cd - side * 0.045 - vec3(0.0, 0.014, 0.0)), 0.0010));
    }
    c = mix(c, vec3(1.0), cl * 0.85);
  }
  outColor = vec4(c, 1.0);
}
)";

// Spreads the corner over x and z only, so the quad lies flat at the centre's height. With radius
// 0.5, corner (1,-1) moves by (0.5, 0, -0.5).
inline const char* kShadowVs = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;   // xyz, radius
layout(location = 2) in float iStrength;
uniform mat4 uViewProj;
out vec2 vCorner;
out float vStrength;
void main() {
  vCorner = aCorner;
  vStrength = iStrength;
  vec3 w = iCentre.xyz + vec3(aCorner.x, 0.0, aCorner.y) * iCentre.w;
  gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Strength is full within a quarter of the radius, half at 0.625 and zero from 1 outward, so the
// square's corners, at length 1.41, stay invisible.
inline const char* kShadowFs = R"(
in vec2 vCorner;
in float vStrength;
out vec4 outColor;
void main() {
  float r = length(vCorner);
  float a = vStrength * (1.0 - smoothstep(0.25, 1.0, r));
  outColor = vec4(0.12, 0.08, 0.22, a);
}
)";

// Textured, coloured triangles in world space: sprites, particles, trails.
inline const char* kBatchVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPos;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Texels with alpha under 0.004, roughly one step of 8 bits, are dropped and leave neither colour
// nor depth. The fog formula repeats the one in fogged and must change with it. Fog tints the
// colour but leaves alpha alone, so soft edges stay soft.
inline const char* kBatchFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uAtlas;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec3 uFog;
out vec4 outColor;
void main() {
  vec4 c = texture(uAtlas, vUv) * vColor;
  if (c.a < 0.004) discard;
  float d = length(vWorld - uCamPos);
  float f = uFog.z * clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
  outColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
)";

// Maps pixels to clip space with the origin at the bottom left and y upward: on a 1920 wide screen
// x = 480 becomes -0.5. Depth is constant, so draw order decides what covers what.
inline const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aFill;   // method (0 none, 1 horizontal, 2 vertical, 3 radial), amount, origin, clockwise
layout(location = 5) in vec4 aMode;   // kind (0 sprite, 1 text, 2 raw image), text edge, softness
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vFill;
out vec4 vMode;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal;
  vFill = aFill;
  vMode = aMode;
  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The fill cut comes first and works on vLocal, the place within the whole graphic, whatever its
// texture. For radial fills origin 0 starts at the bottom, 1 right, 2 top and 3 left; origin 2,
// clockwise, amount 0.25 keeps the top right quarter. Text turns the distance field into alpha
// around vMode.y, with fwidth keeping the edge about equally sharp on screen at different scales.
inline const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vFill;
in vec4 vMode;
uniform sampler2D uAtlas;
uniform sampler2D uFont;
uniform sampler2D uRaw;
out vec4 outColor;
void main() {
  if (vFill.x > 0.5) {
    float amount = vFill.y;
    int method = int(vFill.x + 0.5);
    int origin = int(vFill.z + 0.5);
    if (method == 1) {
      float x = origin == 1 ? 1.0 - vLocal.x : vLocal.x;
      if (x > amount) discard;
    } else if (method == 2) {
      float y = origin == 1 ? 1.0 - vLocal.y : vLocal.y;
      if (y > amount) discard;
    } else {
      vec2 v = vLocal - 0.5;
      float a = atan(v.x, v.y) / 6.2831853;   // clockwise from the top
      float start = origin == 0 ? 0.5 : origin == 1 ? 0.25 : origin == 2 ? 0.0 : 0.75;
      float f = vFill.w > 0.5 ? fract(a - start + 1.0) : fract(start - a + 1.0);
      if (f > amount) discard;
    }
  }
  vec4 c;
  if (vMode.x < 0.5) {
    c = texture(uAtlas, vUv) * vColor;
  } else if (vMode.x < 1.5) {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004) * vMode.z;
    float a = smoothstep(vMode.y - w, vMode.y + w, d);
    c = vec4(vColor.rgb, vColor.a * a);
  } else {
    c = texture(uRaw, vUv) * vColor;
  }
  if (c.a < 0.002) discard;
  outColor = c;
}
)";

}  // namespace rw::shaders
