#pragma once
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
class Object;
}  // namespace engine

namespace Ombrel {

// Small builders shared by the templates' particle effects. Lifetime, speed
// and size are ranges (min, max: seconds, units per second, units); each
// particle's colour is drawn between `a` and `b`, and it fades out.

// One burst of `count` particles from a sphere, a child `name` of `parent`,
// played from the start each time its object is enabled (a pooled effect's
// spawn).
engine::ParticleSystem* AddBurst(engine::Object& parent, const char* name, int count, engine::Vec2 lifetime,
                                 engine::Vec2 speed, engine::Vec2 size, engine::Color a, engine::Color b);

// A looping emitter, a child `name` of `parent`: `perSecond` particles from
// `shape`, at most `maxParticles` alive.
engine::ParticleSystem* AddEmitter(engine::Object& parent, const char* name, float perSecond, int maxParticles,
                                   engine::Vec2 lifetime, engine::Vec2 speed, engine::Vec2 size, engine::Color a,
                                   engine::Color b, engine::ParticleSystem::Shape shape);

// Makes `root` a pooled one-shot effect: it plays anew at every spawn and
// goes back to the pool `seconds` after.
void MakePooledOneShot(engine::Object& root, float seconds);

}  // namespace Ombrel
