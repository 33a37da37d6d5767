/*
 * Fills in particle settings for the templates' effects. AddBurst starts from AddEmitter and
 * overrides what makes it loop, while MakePooledOneShot equips the root above such bursts for
 * reuse.
 */
#include "templates/ParticleParts.h"

#include "content/textures/GameTextures.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "presentation/ParticleDestroyer.h"
#include "presentation/ParticleRestart.h"

namespace Ombrel {

using engine::Color;
using engine::Object;
using engine::ParticleSystem;
using engine::Vec2;

ParticleSystem* AddEmitter(Object& parent, const char* name, float perSecond, int maxParticles, Vec2 lifetime,
                           Vec2 speed, Vec2 size, Color a, Color b, ParticleSystem::Shape shape) {
  Object* o = Object::Create(name, &parent);
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->SetSprite(GameTextures::White().get());  // plain squares unless given a picture
  ParticleSystem::Settings& s = ps->settings;
  s.loop = true;
  s.rateOverTime = perSecond;
  s.maxParticles = maxParticles;
  s.startLifetime = lifetime;
  s.startSpeed = speed;
  s.startSize = size;
  s.startColor = a;
  s.startColorB = b;
  s.shape = shape;
  return ps;
}

ParticleSystem* AddBurst(Object& parent, const char* name, int count, Vec2 lifetime, Vec2 speed, Vec2 size,
                         Color a, Color b) {
  // A rate of zero leaves the burst as the sole source, and the cap equals its count, so a smaller
  // cap would drop particles.
  ParticleSystem* ps = AddEmitter(parent, name, 0, count, lifetime, speed, size, a, b, ParticleSystem::Shape::Sphere);
  ParticleSystem::Settings& s = ps->settings;
  s.loop = false;
  s.duration = 0.05f;
  s.bursts = {{0, count}};
  // White leaves the start colour's tint alone; the zero alpha does the fading.
  s.colorOverLifetimeEnd = Color(1, 1, 1, 0);
  return ps;
}

void MakePooledOneShot(Object& root, float seconds) {
  root.AddComponent<ParticleRestart>();
  // Callers must pass a time longer than their longest particle lifetime.
  root.AddComponent<ParticleDestroyer>()->duration = seconds;
}

}  // namespace Ombrel
