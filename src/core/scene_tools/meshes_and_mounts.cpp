/*
 * Reworks meshes and runs a few mounted or one-shot effects. Both mesh tools edit a copy and then
 * hand it to the renderer as a new mesh, so other users of the old one see no change. The turret
 * keeps its timer and its next launch point in members between frames. The rest act once, apart
 * from the example, where one sequence runs until another stops it through the shared `running_`.
 */
#include "core/scene_tools/meshes_and_mounts.h"

#include <memory>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/log.h"

namespace kelvard {

void MeshRotator::describe(Type<MeshRotator>& type) {
  type.field("meshFilter", &MeshRotator::meshFilter);
  type.method("ApplyRotationToVertices", &MeshRotator::ApplyRotationToVertices);
}

// Vertices go to world space under the old rotation and come back to local space under none. For
// an object at (5, 0, 0) turned 90 degrees about z, vertex (1, 0, 0) goes to (5, 1, 0) and returns
// as (0, 1, 0).
void MeshRotator::ApplyRotationToVertices() {
  if (!meshFilter || !meshFilter->mesh()) return;
  SceneObject& holder = meshFilter->object();
  Mesh baked = *meshFilter->mesh();
  for (Vertex& vertex : baked.vertices) {
    vertex.position = holder.pointToWorld(vertex.position);
    vertex.normal = holder.directionToWorld(vertex.normal);
  }
  // This must stand between the two loops: before the first, the rotation would be lost; after the
  // second, the loops would cancel out.
  holder.setRotation({});
  for (Vertex& vertex : baked.vertices) {
    vertex.position = holder.pointToLocal(vertex.position);
    vertex.normal = holder.directionToLocal(vertex.normal);
  }
  // The vertices have moved within the mesh, so the old bounds no longer enclose them.
  baked.recalculateBounds();
  meshFilter->setMesh(std::make_shared<Mesh>(std::move(baked)));
}

void ReverseNormals::onFirstFrame() {
  const Ref<MeshRenderer> renderer = get<MeshRenderer>();
  if (!renderer || !renderer->mesh()) return;
  Mesh reversed = *renderer->mesh();
  for (Vertex& vertex : reversed.vertices) vertex.normal = -vertex.normal;
  // Every section is a run of whole triangles, so swapping within each triangle turns every section.
  for (size_t corner = 0; corner + 2 < reversed.indices.size(); corner += 3) {
    // Swapping two corners reverses the winding: (0, 1, 2) becomes (1, 0, 2), and the face looks
    // the other way. Flipped normals alone would change only the lighting.
    std::swap(reversed.indices[corner], reversed.indices[corner + 1]);
  }
  // The collider must take the mesh first, because the move on the next line leaves `reversed`
  // without its contents.
  if (const Ref<MeshCollider> collider = get<MeshCollider>()) collider->setMesh(reversed);
  renderer->setMesh(std::make_shared<Mesh>(std::move(reversed)));
}

void TurretController::describe(Type<TurretController>& type) {
  type.field("delay", &TurretController::delay)
      .field("rocket", &TurretController::rocket)
      .field("rocketSpawn", &TurretController::rocketSpawn)
      .field("rocketSpeed", &TurretController::rocketSpeed);
  type.state("nextFire", &TurretController::nextFire).state("rocketIndex", &TurretController::rocketIndex);
}

void TurretController::onFrame() {
  nextFire += frameTime();
  if (!TouchInput::isHeld(Key::Mouse0) || nextFire <= delay) return;
  // The index is raised after each shot and may stand one past the end until here. With four
  // points it runs 0 to 3, becomes 4, and starts again at 0.
  if (rocketIndex >= kLaunchPoints || rocketIndex >= static_cast<int>(rocketSpawn.size())) rocketIndex = 0;
  const Ref<SceneObject>& point = rocketSpawn.empty() ? Ref<SceneObject>{} : rocketSpawn[rocketIndex];
  if (rocket && point) {
    const Ref<SceneObject> shot = instantiate(rocket, {.position = point->position()});
    if (const Ref<RigidBody> body = shot->get<RigidBody>()) body->addForce(-kRight * rocketSpeed * frameTime());
  }
  // An empty launch point or a missing rocket still uses up its turn and its delay.
  nextFire = 0;
  ++rocketIndex;
  logInfo("{}", rocketIndex);
}

void RandomSkyboxSDK::describe(Type<RandomSkyboxSDK>& type) { type.field("skyBox", &RandomSkyboxSDK::skyBox); }

void RandomSkyboxSDK::onFirstFrame() {
  if (!skyBox.empty()) atmosphere().sky = dice().pick(skyBox);
}

void PlaySoundScript::describe(Type<PlaySoundScript>& type) {
  type.field("soundClip", &PlaySoundScript::soundClip);
  type.method("OnStateEnter", &PlaySoundScript::OnStateEnter);
}

void PlaySoundScript::OnStateEnter() {
  const Ref<Camera> camera = Camera::main();
  if (!soundClip || !camera) return;
  // A separate object carries the sound, so it plays on even if the object that asked for it goes
  // away.
  const Ref<SceneObject> speaker = createObject("PlaySoundScript sound");
  speaker->setPosition(camera->object().position());
  speaker->add<AudioSource>()->playOneShot(soundClip);
  // The extra 0.1 s keeps the end from being cut: a clip of 2 s leaves its speaker standing for
  // 2.1 s.
  destroy(speaker, soundClip->length + 0.1f);
}

void Example::onFirstFrame() {
  // `running_` must be filled before `stopLater` starts, since that sequence stops whatever it
  // holds.
  running_ = StoppableSequence::MakeStoppable(sayRunning());
  running_.startOn(*this);
  start(stopLater());
}

TimedSequence Example::sayRunning() {
  for (;;) {
    logInfo("running...");
    // The wait hands control back to the game; without it this endless loop would freeze the
    // frame.
    co_await seconds(1);
  }
}

TimedSequence Example::stopLater() {
  co_await seconds(5);
  running_.Stop();
}

}  // namespace kelvard
