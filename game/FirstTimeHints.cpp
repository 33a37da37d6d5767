#include "game/FirstTimeHints.h"

#include <string>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "framework/LocalizedText.h"
#include "game/GameController.h"
#include "game/MainFlow.h"
#include "items/Door.h"
#include "progression/Hints.h"
#include "progression/SecurePrefs.h"

namespace Ombrel {
namespace {
enum Hint { kDrag, kChests, kDoor, kSneak, kShoot };
}

bool FirstTimeHints::IsSeen(std::string_view hint) const {
  for (size_t i = 0; i < kHints.size(); ++i)
    if (kHints[i] == hint) return seen_[i];
  return false;
}

void FirstTimeHints::Start() {
  storeReady_ = Mirel::SecurePrefs::IsInitialized();
  for (size_t i = 0; i < kHints.size(); ++i) seen_[i] = !storeReady_ || Vey::Hints::IsSeen(kHints[i]);
  if (engine::Object* p = panel.Get()) p->SetActive(false);
}

int FirstTimeHints::DeadEnemies() const {
  int dead = 0;
  if (const Flows::MainFlow* f = flow.Get())
    for (const auto& ref : f->allEnemy)
      if (const Items::Actor* enemy = ref.Get(); !enemy || enemy->IsDead()) ++dead;
  return dead;
}

bool FirstTimeHints::Wanted(int hint) const {
  const Flows::MainFlow* f = flow.Get();
  const Items::Actor* player = Actors::Player::PlayerActor();
  const GameController* game = GameController::Instance();
  if (!f || !player || player->IsDead() || !game || f->IsCompleting()) return false;
  const bool enemiesLeft = DeadEnemies() < static_cast<int>(f->allEnemy.size());
  switch (hint) {
    case kDrag: return true;
    case kChests: return seen_[kDrag] && !f->allChest.empty() && f->chestUnlockIndex < 0 && !game->IsAlertExecuted();
    case kDoor: {
      const Items::Door* door = f->door.Get();
      return door && !door->IsLocked();
    }
    case kSneak: return seen_[kDrag] && enemiesLeft && !game->IsAlertExecuted();
    case kShoot: return game->IsOnAlert() && enemiesLeft;
  }
  return false;
}

bool FirstTimeHints::Done(int hint) const {
  const Flows::MainFlow* f = flow.Get();
  switch (hint) {
    case kDrag: return steeredFor_ >= 0.5f;
    case kChests: return f && f->chestUnlockIndex >= 0;
    case kSneak:
    case kShoot: return DeadEnemies() > deadAtShow_;
  }
  return false;
}

float FirstTimeHints::MaxSeconds(int hint) const {
  switch (hint) {
    case kDoor: return 6;
    case kSneak: return 7;
    case kShoot: return 6;
  }
  return 0;  // until done
}

void FirstTimeHints::Update() {
  if (!storeReady_) return;
  if (const Items::Actor* player = Actors::Player::PlayerActor(); player && player->IsMoving())
    steeredFor_ += engine::Time::DeltaTime();
  if (current_ >= 0) {
    shownFor_ += engine::Time::DeltaTime();
    const float max = MaxSeconds(current_);
    if (Done(current_) || (max > 0 && shownFor_ >= max))
      Hide(true);
    else if (!Wanted(current_))
      Hide(shownFor_ >= minimumSeconds);
    return;
  }
  for (int i = 0; i < static_cast<int>(kHints.size()); ++i)
    if (!seen_[i] && Wanted(i) && !Done(i)) {
      Show(i);
      return;
    }
}

void FirstTimeHints::Show(int hint) {
  current_ = hint;
  shownFor_ = 0;
  deadAtShow_ = DeadEnemies();
  if (Mirel::LocalizedText* l = label.Get()) {
    l->ID = "hint_" + std::string(kHints[hint]);
    l->Refresh();
  }
  if (engine::Object* p = panel.Get()) p->SetActive(true);
}

void FirstTimeHints::Hide(bool seen) {
  if (seen) {
    seen_[current_] = true;
    Vey::Hints::MarkSeen(kHints[current_]);
  }
  current_ = -1;
  if (engine::Object* p = panel.Get()) p->SetActive(false);
}

}  // namespace Ombrel
