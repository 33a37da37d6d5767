/*
 * Counts what happens in a session by comparing each frame with the one before. Begin clears the
 * counts; Watch must then run once per frame, since a change between two calls is seen as one
 * event.
 */
#include "bot/PlayTally.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "bot/GameSession.h"
#include "bot/Observer.h"
#include "engine/core/Object.h"
#include "game/GameController.h"

namespace Ombrel::Bot {

void PlayTally::Begin(size_t watchers, bool keepPath) {
  keepPath_ = keepPath;
  path_.clear();
  shots_ = 0;
  stealthKills_ = 0;
  lastCooldown_ = 0;
  alarm_ = false;
  alive_.assign(watchers, true);
}

void PlayTally::Watch(const GameSession& session, const Observer& watch,
                      const std::function<void(size_t)>& onStealthKill,
                      const std::function<void(const std::string&)>& trace) {
  const GameController* game = session.Game();
  if (game && game->IsAlertExecuted() && !alarm_) {
    alarm_ = true;
    trace("the alarm is raised");
  }
  if (Actors::Player* player = Actors::Player::Instance()) {
    const engine::Object* muzzle = player->shootMuzzleObject.Get();
    // The cooldown jumps up when an attack starts and otherwise runs down: 0.1 to 0.5 can count,
    // 0.5 to 0.48 cannot. The active muzzle object is what makes it a shot.
    if (player->attackCooldown > lastCooldown_ + 1e-5f && muzzle && muzzle->ActiveSelf()) ++shots_;
    lastCooldown_ = player->attackCooldown;
    if (keepPath_) {
      const engine::Vec3 p = player->GetTransform().Position();
      const engine::Vec2 at(p.x, p.z);
      if (path_.empty() || glm::length(at - path_.back()) >= kPathStep) path_.push_back(at);
    }
  }
  for (size_t w = 0; w < alive_.size(); ++w) {
    const Items::Actor* enemy = watch.Enemy(w);
    const bool alive = enemy && !enemy->IsDead();
    // An entry only goes from alive to dead, so a kill is counted once. A watcher without an
    // enemy, such as a camera, is marked not alive on the first call but adds no kill.
    if (alive_[w] && !alive) {
      alive_[w] = false;
      // A stealth kill takes no health; shots take it all.
      if (enemy && enemy->GetSV(Items::StatValue::Health) > 0) {
        ++stealthKills_;
        onStealthKill(w);
      }
    }
  }
}

}  // namespace Ombrel::Bot
