#pragma once

namespace Ombrel {

// The enemies and their pooled effects, each registered only if its path is
// free:
//   "Items/GuardMelee"   a guard with a baton; payload {"waypointId": ...}
//   "Items/GuardRange"   a guard with a pistol; payload {"waypointId": ...}
//   "Items/Dog"          a guard dog patrolling the route "dog_route"
//   "Items/Dog2"         a guard dog patrolling the route "dog_route_2"
//   "Pooled/guard_melee_attack"  the flash of a baton striking home
//   "Pooled/guard_death_1"       the puff of a guard falling dead
// A dog whose route is not in the level stands where it is put.
void RegisterEnemyTemplates();

}  // namespace Ombrel
