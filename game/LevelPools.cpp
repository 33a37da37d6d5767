#include "game/LevelPools.h"

#include "actors/Actor.h"
#include "actors/GuardMelee.h"
#include "actors/GuardRange.h"
#include "game/MainFlow.h"
#include "items/Chest.h"

namespace Ombrel {

std::vector<Mirel::Spawner::PoolSize> LevelPools::For(const Flows::MainFlow& flow) {
  int enemies = 0, melee = 0, ranged = 0;
  for (const auto& e : flow.allEnemy)
    if (const Items::Actor* a = e.Get()) {
      ++enemies;
      melee += a->GetComponent<Actors::GuardMelee>() != nullptr;
      ranged += a->GetComponent<Actors::GuardRange>() != nullptr;
    }
  int chests = 0, coins = 0;
  for (const auto& c : flow.allChest)
    if (const Items::Chest* chest = c.Get()) {
      ++chests;
      coins += chest->data.coinsSpawned > 0 ? chest->data.coinsSpawned : 0;
    }
  const int guards = melee + ranged;
  // The player fires 8 shots a second; each shot in flight, and each of a
  // ranged guard's, ends in an impact that plays 0.6 s and, on an actor, a
  // damage number that stays 0.7 s.
  const int shots = 12 + 4 * ranged;
  const int impacts = 10 + 2 * ranged;
  return {
      {"health_bar", enemies + 2},
      {"indicator", enemies + 2},
      {"alarmed", guards + 1},
      {"guard_death_1", guards},
      {"guard_melee_attack", melee + 1},
      {"aim_1", ranged + 1},
      {"projectile_1", shots},
      {"bullet_hit_player", impacts},
      {"bullet_hit_enemy", impacts},
      {"bullet_hit_wall", impacts},
      {"damage_text", 10 + 2 * ranged},
      {"loot_puff", chests},
      {"loot_coin", coins},
  };
}

}  // namespace Ombrel
