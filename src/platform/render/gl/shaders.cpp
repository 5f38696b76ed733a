/*
 * Builds the GLSL source for the mesh, shadow, sky, sprite and overlay passes as strings. The mesh
 * and sprite fragments include kLighting, whose uniforms SceneLight::apply fills; they shade
 * linear light, tone map it, convert it for the screen and mix in the fog last. The sky and
 * overlay work on screen colours directly. Some choices are compiled in, through defines or a
 * texture count, so changing one of those needs another program.
 */
#include "platform/render/gl/shaders.h"

#include <fmt/format.h>

namespace kelvard::gl::shaders {
namespace {

// What every lit pass shares: light, fog and the way back to the screen.
constexpr const char* kLighting = R"(
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uFogColor;
uniform vec3 uSkyZenith;
uniform float uFogDensity;
uniform int uFogSquared;

vec3 toLinear(vec3 c) { return c * c * (c * 0.2848 + 0.7152); }
vec3 toScreen(vec3 c) { return pow(clamp(c, 0.0, 1.0), vec3(1.0 / 2.2)); }

// Leaves the shade and the middle tones alone and rolls the highlights off softly.
vec3 toneMapped(vec3 light) {
  const float knee = 0.6;
  vec3 over = max(light - knee, 0.0) / (1.0 - knee);
  return min(light, vec3(knee)) + (1.0 - knee) * over / (1.0 + over);
}

// 1 near the eye, falling toward 0 in the distance.
float clearness(vec3 world) {
  float depth = uFogDensity * distance(world, uCameraPosition);
  return uFogSquared == 1 ? exp(-depth * depth) : exp(-depth);
}

vec3 hemisphere(vec3 normal) { return mix(uGroundLight, uSkyLight, normal.y * 0.5 + 0.5); }
)";

}  // namespace

// The instance matrix takes four attribute places, 4 to 7, which is why kTint is 8. The normal
// leaves with whatever length the model's scale gives it, and the fragment stage normalises it.
// Vertex colour and tint multiply, so a tint of 1 leaves the vertex colour alone.
std::string meshVertex() {
  // fmt fills the bare braces with the places listed at the end, in order; the shader's own braces
  // are doubled so that they come out single.
  return fmt::format(R"(
layout(location = {}) in vec3 aPosition;
layout(location = {}) in vec3 aNormal;
layout(location = {}) in vec2 aUv;
layout(location = {}) in vec4 aColor;
layout(location = {}) in mat4 aModel;
layout(location = {}) in vec4 aTint;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {{
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(aModel) * aNormal;
  vUv = aUv;
  vColor = aColor * aTint;
  gl_Position = uViewProjection * world;
}}
)",
                     kPosition, kNormal, kUv, kColor, kModel, kTint);
}

std::string meshFragment(const std::string& defines) {
  // sunShadow shifts the lookup 1.5 texels along the normal so that a surface does not shade
  // itself, and counts points outside the map as lit. At p.x 0.95, with p.y nearer the middle, the
  // shadow is half faded. Point light falls with the square of the range left, to a quarter at
  // half range; a 60 degree cone brightens from cosine 0.87 to full at 0.91. Additive pixels fade
  // to black in fog, because the fog colour would be added to the fog already behind them.
  return defines + kLighting + R"(
const int kMostLights = 4;
uniform sampler2D uTexture;
uniform vec2 uTextureOffset;
uniform vec3 uEmission;
uniform float uRoughness;
uniform float uMetallic;
uniform int uShading;  // 0 lit, 1 unlit, 2 water
uniform int uBlend;    // 0 opaque, 1 cutout, 2 alpha, 3 additive
uniform float uTime;
uniform float uTextureDistance;
uniform int uLightCount;
uniform vec4 uLightPlaces[kMostLights];  // xyz, range
uniform vec4 uLightColors[kMostLights];  // light, cosine of half the cone or -2
uniform vec3 uLightAxes[kMostLights];
uniform highp sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;
uniform int uShadowed;
uniform float uShadowTexel;  // metres
uniform float uShadowStep;   // of the map
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;

float sunShadow(vec3 normal) {
  if (uShadowed == 0) return 1.0;
  vec4 place = uShadowMatrix * vec4(vWorld + normal * uShadowTexel * 1.5, 1.0);
  vec3 p = place.xyz / place.w;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS > 1
  float sum = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 offset = vec2(i % 2 == 0 ? -0.75 : 0.75, i < 2 ? -0.75 : 0.75) * uShadowStep;
    sum += texture(uShadowMap, vec3(p.xy + offset, p.z));
  }
  float lit = sum * 0.25;
#else
  float lit = texture(uShadowMap, p);
#endif
  // The shadow fades out toward its far edge rather than stopping on a line.
  vec2 edge = abs(p.xy - 0.5) * 2.0;
  return mix(lit, 1.0, smoothstep(0.8, 1.0, max(edge.x, edge.y)));
}

// Slopes of a few waves that cross each other, broad and fine.
vec3 ripples(vec3 normal) {
  vec2 p = vWorld.xz;
  float t = uTime;
  vec2 slope = vec2(cos(p.x * 1.7 + p.y * 0.4 + t * 1.3) + 0.6 * cos(p.x * 0.9 - p.y * 1.3 + t * 0.9),
                    sin(p.y * 1.9 - p.x * 0.3 + t * 1.1) + 0.6 * sin(p.y * 0.7 + p.x * 1.5 - t * 1.2)) * 0.09;
  slope += vec2(cos(p.x * 6.1 + p.y * 3.7 + t * 2.9), sin(p.y * 5.3 - p.x * 4.1 + t * 3.3)) * 0.035;
  // Far off, the waves are finer than a pixel: they calm there rather than shimmer in bands.
  slope *= 1.0 - smoothstep(8.0, 45.0, distance(vWorld, uCameraPosition));
  return normalize(normal + vec3(slope.x, 0.0, slope.y));
}

vec3 pointLights(vec3 normal) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < kMostLights; ++i) {
    if (i >= uLightCount) break;
    vec3 toLight = uLightPlaces[i].xyz - vWorld;
    float dist = length(toLight);
    vec3 l = toLight / max(dist, 1e-4);
    float fall = clamp(1.0 - dist / uLightPlaces[i].w, 0.0, 1.0);
    float cone = uLightColors[i].w < -1.0 ? 1.0 : smoothstep(uLightColors[i].w, mix(uLightColors[i].w, 1.0, 0.3),
                                                             dot(-l, uLightAxes[i]));
    sum += uLightColors[i].rgb * (fall * fall * cone * max(dot(normal, l), 0.0));
  }
  return sum;
}

void main() {
  // Beyond the terrain's texture distance, coarser levels of the texture stand in for the fine ones.
  float blur = max(log2(distance(vWorld, uCameraPosition) / uTextureDistance), 0.0);
  vec4 texel = texture(uTexture, vUv + uTextureOffset, blur);
  vec4 albedo = vec4(toLinear(texel.rgb), texel.a) * vColor;
#if CUTOUT
  if (albedo.a < 0.5) discard;
#endif
  vec3 normal = normalize(vNormal);
  if (!gl_FrontFacing) normal = -normal;
  vec3 light;
  float alpha = albedo.a;
  if (uShading == 1) {
    light = albedo.rgb;
  } else {
    if (uShading == 2) normal = ripples(normal);
    vec3 view = normalize(uCameraPosition - vWorld);
    float facing = max(dot(normal, uSunDirection), 0.0);
    float shade = facing > 0.0 ? sunShadow(normal) : 1.0;
    vec3 diffuse = hemisphere(normal) + uSunLight * (facing * shade) + pointLights(normal);
    light = albedo.rgb * diffuse * (1.0 - uMetallic * 0.5);
    float shininess = mix(200.0, 8.0, uRoughness);
    float strength = (1.0 - uRoughness) * (1.0 - uRoughness);
    vec3 halfway = normalize(view + uSunDirection);
    vec3 tint = mix(vec3(1.0), albedo.rgb, uMetallic);
    light += tint * uSunLight * (strength * shade * facing * pow(max(dot(normal, halfway), 0.0), shininess));
    if (uShading == 2) {
      // Water mirrors the sky, more so as the eye skims it, and glints where it mirrors the sun.
      vec3 mirrored = reflect(-view, normal);
      vec3 sky = mix(uFogColor, uSkyZenith, clamp(mirrored.y * 1.6, 0.0, 1.0));
      float fresnel = 0.05 + 0.95 * pow(1.0 - max(dot(normal, view), 0.0), 5.0);
      light = mix(light, sky, clamp(fresnel * 1.4, 0.0, 1.0));
      light += uSunLight * (shade * 3.0 * pow(max(dot(mirrored, uSunDirection), 0.0), 300.0));
      alpha = mix(alpha, 1.0, fresnel);
    }
  }
  light = toneMapped(light + toLinear(uEmission));
  float clear = clearness(vWorld);
  if (uBlend == 3) {
    outColor = vec4(toScreen(light) * alpha * clear, 1.0);
  } else {
    // Fog mixes on the screen's own scale, as the eye sees haze, and meets the sky's foot exactly.
    outColor = vec4(mix(toScreen(uFogColor), toScreen(light), clear), alpha);
  }
}
)";
}

// Position and matrix use the same places as in meshVertex, so one layout of mesh and instance
// data can serve both passes.
std::string shadowVertex() {
  return fmt::format(R"(
layout(location = {}) in vec3 aPosition;
layout(location = {}) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {{ gl_Position = uViewProjection * (aModel * vec4(aPosition, 1.0)); }}
)",
                     kPosition, kModel);
}

// Empty because the pass needs depth alone, which is written without a colour output.
std::string shadowFragment() { return "void main() {}\n"; }

// Needs no vertex buffer: vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3),
// one triangle that covers the screen. The view ray is the far point minus the near point, so the
// camera's position drops out. Depth is fixed at the far plane, so a strict less-than test against
// a depth cleared to 1 would reject the sky.
std::string skyVertex() {
  return R"(
uniform mat4 uClipToWorld;
out vec3 vDirection;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uClipToWorld * vec4(corner, 1.0, 1.0);
  vec4 near = uClipToWorld * vec4(corner, -1.0, 1.0);
  vDirection = far.xyz / far.w - near.xyz / near.w;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";
}

// CLOUD_OCTAVES sets how many layers of noise make the clouds, each at half the weight of the
// last; 0 compiles them out. Adding 0.12 to d.y keeps the cloud pattern finite at the horizon.
// With uClouds at 0.5, noise from 0.4 to 0.8 goes from clear to covered. The foot colour is mixed
// in last, over sun and clouds: it is gone from d.y 0.12 up and half there at 0.05.
std::string skyFragment(const std::string& defines) {
  return defines + R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uFoot;
uniform vec3 uCloudColor;
uniform float uClouds;
uniform float uStars;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uTime;
in vec3 vDirection;
out vec4 outColor;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
float clouds(vec2 p) {
  float sum = 0.0, weight = 0.5;
  for (int i = 0; i < CLOUD_OCTAVES; ++i) {
    sum += noise(p) * weight;
    p = p * 2.03 + vec2(1.7, 9.2);
    weight *= 0.5;
  }
  return sum;
}

void main() {
  vec3 d = normalize(vDirection);
  float up = max(d.y, 0.0);
  // Colours here are the screen's own: the sky is written as it should look.
  vec3 color = mix(uHorizon, uZenith, pow(up, 0.55));
  float toSun = dot(d, uSunDirection);
  color += uSunColor * (pow(max(toSun, 0.0), 12.0) * 0.18 + pow(max(toSun, 0.0), 300.0) * 0.5);
  if (uStars > 0.0 && d.y > 0.0) {
    // A few cells of a fine grid around the eye hold a star each, as a round point somewhere inside.
    vec3 grid = d * 220.0;
    vec3 cell = floor(grid);
    float chance = fract(sin(dot(cell, vec3(127.1, 311.7, 74.7))) * 43758.5453);
    vec3 place = cell + 0.3 + 0.4 * fract(vec3(chance * 13.1, chance * 71.7, chance * 37.3));
    float point = smoothstep(0.45, 0.1, length(grid - place)) * step(0.985, chance);
    color += vec3(point * uStars * (0.5 + 0.5 * fract(chance * 91.3)) * smoothstep(0.0, 0.2, d.y));
  }
#if CLOUD_OCTAVES > 0
  if (uClouds > 0.0 && d.y > 0.0) {
    vec2 p = d.xz / (d.y + 0.12) * 1.4 + vec2(uTime * 0.01, uTime * 0.004);
    float n = clouds(p);
    float cover = smoothstep(1.0 - uClouds * 0.9 - 0.15, 1.0 - uClouds * 0.9 + 0.25, n) * smoothstep(0.0, 0.25, d.y);
    vec3 cloud = mix(uCloudColor * 0.78, uCloudColor, smoothstep(0.4, 0.9, n)) + uSunColor * 0.15 * max(toSun, 0.0);
    color = mix(color, cloud, cover * 0.9);
  }
#endif
  color += uSunColor * smoothstep(0.99985, 0.99992, toSun);
  color = mix(uFoot, color, smoothstep(-0.02, 0.12, d.y));
  outColor = vec4(color, 1.0);
}
)";
}

// Positions arrive in world space, as no model matrix is applied. Places 0 to 3 are written out
// and have to match the attribute pointers set in the SpriteDrawer constructor; place 3 holds the
// look, not the colour that the mesh passes keep there.
std::string spriteVertex() {
  return R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aLook;  // glow, lit, texture
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec3 vLook;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  vLook = aLook;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";
}

std::string spriteFragment(int textures) {
  // The language indexes an array of samplers only by constants; the gradients are taken outside the branches, where
  // every pixel of a block still runs.
  std::string pick = "vec4 sampled() {\n  vec2 dx = dFdx(vUv), dy = dFdy(vUv);\n  int slot = int(vLook.z + 0.5);\n";
  // Slot 0 has no test of its own: the closing return catches it and gives every path a value. The
  // count must be at least 1, since it also sizes the sampler array.
  for (int i = 1; i < textures; ++i) {
    pick += fmt::format("  if (slot == {0}) return textureGrad(uTextures[{0}], vUv, dx, dy);\n", i);
  }
  pick += "  return textureGrad(uTextures[0], vUv, dx, dy);\n}\n";
  // One blend function serves both kinds of sprite, because colour is already multiplied by alpha.
  // At alpha 0.5, glow 0 writes an alpha of 0.5 and hides half of what lies behind, while glow 1
  // writes 0 and hides nothing. In fog, glowing sprites fade to nothing and the others to its
  // colour.
  return std::string(kLighting) + fmt::format("uniform sampler2D uTextures[{}];\n", textures) + R"(
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec3 vLook;
out vec4 outColor;
)" + pick +
         R"(
void main() {
  vec4 texel = sampled();
  vec3 light = toLinear(texel.rgb) * vColor.rgb;
  float alpha = texel.a * vColor.a;
  if (vLook.y > 0.5) light *= hemisphere(vec3(0.0, 1.0, 0.0)) + uSunLight * 0.6;
  float clear = clearness(vWorld);
  float glow = vLook.x;
  vec3 shown = mix(toScreen(uFogColor), toScreen(toneMapped(light)), clear);
  // Premultiplied: glow 0 covers what lies behind, glow 1 adds to it.
  outColor = vec4(mix(shown, toScreen(toneMapped(light)) * clear, glow) * alpha, alpha * (1.0 - glow));
}
)";
}

// Turns pixels counted from the top left corner into clip space, flipping y. On an 800 by 600
// screen, (200, 150) becomes (-0.5, 0.5). Neither side of uScreen may be 0.
std::string overlayVertex() {
  return R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";
}

// Texture and vertex colour multiply as they are, so colours have to arrive ready for the screen.
std::string overlayFragment() {
  return R"(
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = texture(uTexture, vUv) * vColor; }
)";
}

}  // namespace kelvard::gl::shaders
