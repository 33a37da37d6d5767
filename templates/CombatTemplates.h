#pragma once
#include "engine/core/Math.h"

namespace engine {
class Object;
}  // namespace engine

namespace Ombrel {

// Registers the pooled gunplay templates: "Pooled/projectile_1" (the
// bullet), "Pooled/aim_1" (the aim line) and the impact effects
// "Pooled/bullet_hit_player", "Pooled/bullet_hit_enemy",
// "Pooled/bullet_hit_wall". A path that is taken already is left as it is.
void RegisterCombatTemplates();

// Height above the struck object's origin at which the impact effects burst:
// about where bullets fly.
constexpr float kImpactHeight = 1.4f;

// The flash of a shot, a hidden child of `muzzle`.
engine::Object* AddMuzzleFlash(engine::Object& muzzle);
// Dust kicked up by running feet: a hidden child of `root` that emits by the
// distance it travels, so it rests when the character stands.
engine::Object* AddRunDust(engine::Object& root);

}  // namespace Ombrel
