/*
 * Condenses the atmosphere and the running lights into plain values for one view, then hands them
 * to shader programs as uniforms. Colours are made linear before they are scaled, since the
 * shaders add them up as light.
 */
#include "platform/render/gl/passes.h"

#include <algorithm>

#include "platform/render/light.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {
namespace {

// How strong the sky's light is beside the sun's, so that the shade stays cool and readable.
constexpr float kAmbientStrength = 0.42f;
constexpr float kSunStrength = 1.05f;

Vec3 light(Color color, float intensity) { return Vec3(toLinear(color)) * intensity; }

}  // namespace

SceneLight SceneLight::of(const Atmosphere& atmosphere) {
  SceneLight scene;
  scene.sunDirection = atmosphere.sun.direction();
  // Below the horizon the sun no longer lights the ground from beneath.
  const float height = std::clamp(scene.sunDirection.y * 8, 0.0f, 1.0f);
  // The direction points toward the sun. Its light rises from 0 at the horizon to full at a y of
  // 0.125, about 7 degrees up; a y of 0.05 gives 0.4.
  scene.sun = light(atmosphere.sun.color, atmosphere.sun.intensity * kSunStrength * height);
  scene.skyAmbient = light(atmosphere.ambient.sky, atmosphere.ambient.intensity * kAmbientStrength);
  scene.groundAmbient = light(atmosphere.ambient.ground, atmosphere.ambient.intensity * kAmbientStrength);
  const Fog& fog = atmosphere.fog;
  scene.fogColor = Vec3(toLinear(fog.color.value_or(atmosphere.sky.horizon)));
  scene.skyZenith = Vec3(toLinear(atmosphere.sky.zenith));
  // Zero density makes the shader's clearness exactly 1, so switching fog off needs no uniform of
  // its own.
  scene.fogDensity = fog.enabled ? std::max(fog.density, 0.0f) : 0;
  scene.fogSquared = fog.mode == Fog::Mode::ExponentialSquared;
  return scene;
}

void SceneLight::apply(Program& program, const Vec3& cameraPosition) const {
  program.set("uCameraPosition", cameraPosition);
  program.set("uSunDirection", sunDirection);
  program.set("uSunLight", sun);
  program.set("uSkyLight", skyAmbient);
  program.set("uGroundLight", groundAmbient);
  program.set("uFogColor", fogColor);
  program.set("uSkyZenith", skyZenith);
  program.set("uFogDensity", fogDensity);
  program.set("uFogSquared", fogSquared ? 1 : 0);
}

ViewLights ViewLights::choose(const View& view, int most, std::vector<Candidate>& candidates) {
  candidates.clear();
  const Frustum frustum = view.frustum();
  Light::running().forEach([&](Light& light) {
    const float brightness = light.brightness();
    const Vec3 place = light.object().position();
    if (brightness <= 0 || light.range <= 0 || !view.mask.has(light.object().layer())) return;
    if (!frustum.meets(place, light.range)) return;
    const float away = std::max(distance(place, view.position) - light.range, 0.0f);
    // Distance counts from the edge of the light's sphere and is 0 inside it. Brightness 2 with
    // range 10 scores 20 there, and about 0.95 from 30 away: 20 / (1 + 20).
    candidates.push_back({&light, brightness * light.range / (1 + away)});
  });
  // The clamp keeps the count within the fixed arrays filled below; a negative limit gives no
  // lights.
  const auto chosen = std::min<size_t>(candidates.size(), std::clamp(most, 0, kMost));
  std::partial_sort(candidates.begin(), candidates.begin() + chosen, candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  ViewLights lights;
  for (size_t i = 0; i < chosen; ++i) {
    const Light& light = *candidates[i].light;
    lights.places[i] = Vec4(light.object().position(), light.range);
    // A 60 degree cone stores cos(30), about 0.87. A round light stores -2, which no cosine can
    // reach and the shader reads as no cone.
    const float cone = light.spotAngle > 0 ? std::cos(toRadians(std::min(light.spotAngle, 179.0f)) / 2) : -2;
    lights.colors[i] = Vec4(Vec3(toLinear(light.color)) * light.brightness(), cone);
    lights.axes[i] = light.object().forward();
  }
  lights.count = static_cast<int>(chosen);
  return lights;
}

// The whole arrays are sent, but the shader stops at uLightCount. It has four slots of its own,
// kMostLights, so raising kMost alone lights nothing more.
void ViewLights::apply(Program& program) const {
  program.set("uLightCount", count);
  program.set("uLightPlaces", places, kMost);
  program.set("uLightColors", colors, kMost);
  program.set("uLightAxes", axes, kMost);
}

}  // namespace kelvard::gl
