/*
 * Adds the rendering components to the registry in one call; a new component type of this folder
 * has to join the list to be registered here.
 */
#include "platform/content/registry.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/terrain.h"
#include "platform/render/trail_renderer.h"

namespace kelvard {

void registerRenderComponents(Registry& registry) {
  registry.add<Camera, CameraShaker, Environment, Light, MeshRenderer, ParticleSystem, Terrain, TrailRenderer>();
}

}  // namespace kelvard
