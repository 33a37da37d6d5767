/*
 * Ties a main level together: spawned items are sorted into the enemy and chest lists, and those
 * lists then drive the pools, the objective and the exit door. Items must therefore be registered
 * before OnReady, which sizes the pools from them. After that, Update runs steering, alert, door
 * and death restart each frame until completion begins.
 */
#include "game/MainFlow.h"

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Object.h"
#include "framework/Spawner.h"
#include "game/DeathRestart.h"
#include "game/ExitDoor.h"
#include "game/LevelObjective.h"
#include "game/LevelPools.h"
#include "game/NavigationBuild.h"
#include "game/ObjectivePanel.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "stage/Item.h"

namespace Ombrel::Flows {

void MainFlow::OnItemSpawned(Plexa::Item& item) {
  engine::Object& o = item.GameObject();
  if (auto* chest = o.GetComponent<Items::Chest>()) allChest.emplace_back(chest);
  if (auto* d = o.GetComponent<Items::Door>()) ExitDoor::Take(*this, *d);
  // Whoever enters this list keeps an alert going and the objective open while alive, so the
  // player, allies and passive actors are left out.
  if (auto* actor = o.GetComponent<Items::Actor>())
    if (!actor->IsPlayer() && !actor->IsAlly() && !actor->isPassive && !o.GetComponent<Actors::Player>())
      allEnemy.emplace_back(actor);
}

void MainFlow::OnReady() {
  StartRoutine(NavigationBuild::Run(navigationSurface, navigationBuilt_));
  // The pools as deep as this level's fights need, so the first fight
  // allocates nothing.
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) spawner->Prewarm(LevelPools::For(*this));
  ObjectivePanel::Build(*this);
  ExitDoor::Ready(*this);
  if (Actors::Player* player = Actors::Player::Instance())
    player->onCoinCollected.AddListener(*this, [this] {
      // Counted first, so that the counter drawn next includes this coin.
      coins_.Collected();
      ShowCoins();
    });
  ShowCoins();
  ObjectivePanel::AnimateText(textObjective.Get());
}

// The chest's coins join the level's tally here, but the counter moves only as coins reach the
// player.
void MainFlow::ChestOpened(int coins) {
  coins_.Opened(coins);
  OnChestUnlocked();
}

// Completion banks the level's coins before it reports itself as running, so from then on the
// collected ones must not be added to the stored total again.
void MainFlow::ShowCoins() { coins_.Show(coinCounter.Get(), completion_.IsCompleting()); }

void MainFlow::Update() {
  if (completion_.IsCompleting()) return;  // the level is over: no steering, the door stays open
  steering_.Update(*this);
  EndAlertOnceEnemiesAreDead();
  ExitDoor::Follow(*this, IsObjectiveCleared());
  DeathRestart::Update(*this, steering_.PressOnInterface());
}

void MainFlow::EndAlertOnceEnemiesAreDead() { LevelObjective::EndAlertOnceEnemiesAreDead(*this); }

bool MainFlow::IsObjectiveCleared() const { return LevelObjective::IsCleared(*this); }

void MainFlow::OnChestUnlocked() { ObjectivePanel::UnlockNext(*this); }

void MainFlow::CompleteLevel() { completion_.Complete(*this, coins_); }

}  // namespace Ombrel::Flows
