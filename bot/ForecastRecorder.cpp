/*
 * Runs a level in a session of its own with the player taken out, and gathers what its watchers
 * and beams do into a forecast. The ready frame is recorded before any step, then one record
 * follows each step.
 */
#include "bot/ForecastRecorder.h"

#include "actors/Actor.h"
#include "actors/StealthKill.h"
#include "bot/GameSession.h"
#include "bot/Observer.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/GameController.h"
#include "stage/Stage.h"

namespace Ombrel::Bot {

Forecast ForecastRecorder::Record(const LevelChoice& level, int frames, const std::vector<Kill>& kills) {
  GameSession ghost(level);
  Observer watch(*ghost.Game()->stage);
  Forecast f = watch.Describe();
  if (Items::Actor* player = ghost.Player()) {
    if (engine::RigidBody* rb = player->Rb()) {
      rb->SetKinematic(true);
      rb->SetUseGravity(false);
      rb->SetDetectCollisions(false);
    }
    if (auto* kill = player->GameObject().GetComponent<Actors::StealthKill>()) kill->SetEnabled(false);
    player->GetTransform().SetPosition(engine::Vec3(1e4f, 0, 1e4f));
  }
  watch.Record(f);
  while (f.frames < frames) {
    // Kills go in just before the step that makes their frame: one for frame 120 is carried out
    // while Frame() is still 119.
    for (const Kill& k : kills)
      if (k.frame == ghost.Frame() + 1)
        if (Items::Actor* victim = watch.Enemy(k.watcher)) victim->Kill();
    ghost.Step();
    watch.Record(f);
    // Checked after recording, so the alarm's own frame is the last one kept.
    if (!ghost.Game() || ghost.Game()->IsAlertExecuted()) break;  // nothing forecast past an alarm
  }
  // Beams are measured on their first frame: their ends are known by now.
  const Forecast measured = watch.Describe();
  for (size_t b = 0; b < f.beams.size() && b < measured.beams.size(); ++b) {
    f.beams[b].from = measured.beams[b].from;
    f.beams[b].to = measured.beams[b].to;
  }
  return f;
}

}  // namespace Ombrel::Bot
