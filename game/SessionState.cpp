/*
 * Condenses the running game into a hash for exact comparison and a sentence for people. Capture
 * gathers the actors scene by scene and feeds their values to the hash in a fixed order; that
 * order and the set of values are part of the result, so changing either makes earlier recordings
 * mismatch.
 */
#include "game/SessionState.h"

#include <cstdio>
#include <vector>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "game/Fnv1a.h"
#include "game/GameController.h"

namespace Ombrel {
namespace {

// Builds a line such as "level main 3, no alarm, player alive with 75 health". Death is tested
// before health, so a dead player is reported without a number.
std::string Outcome() {
  std::string out;
  if (const GameController* game = GameController::Instance()) {
    out = "level " + game->CurrentLevelType() + " " + std::to_string(game->CurrentLevel());
    out += game->IsAlertExecuted() ? ", alarm raised" : ", no alarm";
  } else {
    out = "no level";
  }
  const Items::Actor* player = Actors::Player::PlayerActor();
  if (!player) return out + ", no player";
  if (player->IsDead()) return out + ", player dead";
  if (!player->HasSV(Items::StatValue::Health)) return out + ", player alive";
  char health[32];
  // Six significant digits at most, so tiny differences in health may not show here, while the
  // hash still takes in the float itself.
  std::snprintf(health, sizeof health, "%g", player->GetSV(Items::StatValue::Health));
  return out + ", player alive with " + health + " health";
}

}  // namespace

SessionState SessionState::Capture(const engine::Runtime& rt) {
  Fnv1a h;
  std::vector<Items::Actor*> actors;
  for (const auto& scene : rt.Scenes())
    for (const engine::Object* root : scene->RootObjects()) root->GetComponentsInChildren(actors, true);
  h.Value(static_cast<uint64_t>(actors.size()));
  for (const Items::Actor* actor : actors) {
    const engine::Object& o = actor->GameObject();
    h.Text(o.Name());
    h.Value(static_cast<uint8_t>(o.ActiveInHierarchy()));
    const engine::Vec3 p = o.GetTransform().Position();
    const engine::Quat q = o.GetTransform().Rotation();
    for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Float(f);
    const bool hasHealth = actor->HasSV(Items::StatValue::Health);
    // Hashing the flag keeps an actor without a health value distinct from one whose health is 0.
    h.Value(static_cast<uint8_t>(hasHealth));
    if (hasHealth) {
      h.Float(actor->GetSV(Items::StatValue::Health));
      h.Float(actor->GetBaseSV(Items::StatValue::Health));
    }
  }
  return {h.Hash(), Outcome()};
}

std::string SessionState::Hex(uint64_t hash) {
  // Sixteen digits and the terminating null. Zero padding keeps the width fixed: 255 becomes
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::string SessionState::HashHex() const { return Hex(hash); }

}  // namespace Ombrel
