#include "game/MainFlow.h"

#include <algorithm>

#include "actors/Actor.h"
#include "actors/Player.h"
#include "actors/SimpleAnimator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSurface.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "framework/Spawner.h"
#include "game/AppController.h"
#include "game/GameController.h"
#include "game/LevelPools.h"
#include "items/Chest.h"
#include "items/Door.h"
#include "presentation/ChestUI.h"
#include "presentation/CoinCounter.h"
#include "presentation/DoorArrow.h"
#include "presentation/LevelCompletePanel.h"
#include "progression/Chapter.h"
#include "progression/Coins.h"
#include "progression/Level.h"
#include "progression/SecurePrefs.h"
#include "stage/Item.h"

namespace Ombrel::Flows {

engine::Vec3 MainFlow::TouchPosition() {
  const engine::Vec2 p = engine::Input::PointerPosition();
  return {p.x, 0, p.y};
}

int64_t MainFlow::NextLevel(int64_t level) {
  const AppController* app = AppController::HasInstance() ? AppController::Instance() : nullptr;
  const int64_t count = app && app->mainChapter ? app->mainChapter->LevelCountFromAllChapters() : 0;
  const int64_t next = level + 1;
  return next > count ? 1 : next;
}

void MainFlow::OnItemSpawned(Plexa::Item& item) {
  engine::Object& o = item.GameObject();
  if (auto* chest = o.GetComponent<Items::Chest>()) allChest.emplace_back(chest);
  if (auto* d = o.GetComponent<Items::Door>()) {
    door = d;
    d->OnEnter().AddListener(*this, [this] { CompleteLevel(); });
  }
  if (auto* actor = o.GetComponent<Items::Actor>())
    if (!actor->IsPlayer() && !actor->IsAlly() && !actor->isPassive && !o.GetComponent<Actors::Player>())
      allEnemy.emplace_back(actor);
}

void MainFlow::OnReady() {
  StartRoutine(BuildNavigation());
  // The pools as deep as this level's fights need, so the first fight
  // allocates nothing.
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance()) {
    const std::vector<Mirel::Spawner::PoolSize> sizes = LevelPools::For(*this);
    spawner->Prewarm(sizes);
  }

  allChestUI.clear();
  const float first = -0.5f * chestUISpacing * static_cast<float>(allChest.size() > 0 ? allChest.size() - 1 : 0);
  for (size_t i = 0; i < allChest.size(); ++i) {
    Items::Chest* chest = allChest[i].Get();
    engine::UiRect* row = containerChestUI.Get();
    if (!chest || !row || !chestUITemplate) continue;
    engine::Object* marker = GetRuntime().Instantiate(*chestUITemplate, &row->GameObject());
    marker->SetActive(true);
    engine::UiRect::Of(*marker).anchoredPosition = engine::Vec2(first + chestUISpacing * static_cast<float>(i), 0);
    ChestUI* ui = marker->GetComponent<ChestUI>();
    if (!ui) continue;
    ui->Lock();
    if (Items::Interactable* interactable = chest->GetInteractable())
      interactable->OnComplete().AddListener(*this, [this, coins = chest->data.coinsSpawned] {
        levelCoins_ += std::max(coins, 0);
        OnChestUnlocked();
      });
    allChestUI.emplace_back(ui);
  }
  if (Items::Door* d = door.Get()) d->Lock();
  if (DoorArrow* arrow = doorArrow.Get()) arrow->door = door;
  if (Actors::Player* player = Actors::Player::Instance())
    player->onCoinCollected.AddListener(*this, [this] {
      ++coinsCollected_;
      ShowCoins();
    });
  ShowCoins();
  AnimateObjectiveText();
}

void MainFlow::ShowCoins() {
  CoinCounter* counter = coinCounter.Get();
  if (!counter || !Mirel::SecurePrefs::IsInitialized()) return;
  counter->SetValue(Vey::Coins::Total() + (completing_ ? 0 : coinsCollected_));
}

engine::Routine MainFlow::BuildNavigation() {
  co_await engine::WaitFixedStep();
  engine::NavSurface* surface = navigationSurface.Get();
  if (!surface) co_return;
  // The data made ahead for this level at build time, when there is some:
  // the same mesh, without the work.
  surface->baked.clear();
  if (AppController::HasInstance())
    if (const Vey::Chapter* chapter = AppController::Instance()->mainChapter.get())
      if (const GameController* game = GameController::Instance())
        if (auto bytes = engine::Storage::ReadAllBytes(chapter->NavigationDataPath(game->CurrentLevel())))
          surface->baked = std::move(*bytes);
  navigationBuilt_ = surface->BuildNavMesh();
}

void MainFlow::AnimateObjectiveText() {
  engine::Text* text = textObjective.Get();
  if (!text) return;
  engine::Transform& t = text->GetTransform();
  const engine::Vec3 scale = t.LocalScale();
  const float alpha = text->color.a;
  t.SetLocalScale(engine::Vec3(0));  // hidden for the first second
  engine::Ref<engine::Text> ref(text);
  auto getColor = [ref] { return ref ? ref->color : engine::Color(); };
  auto setColor = [ref](const engine::Color& c) {
    if (engine::Text* tx = ref.Get()) tx->color = c;
  };
  engine::Sequence::Create()
      ->Insert(1, engine::Tweener::Scale(t, scale, 0.25f)->From(engine::Vec3(0))->SetEase(engine::Ease::OutBack, 3))
      ->Insert(1, engine::Tweener::ToAlpha(getColor, setColor, alpha, 0.25f)->From(0.5f))
      ->Insert(4.25f, engine::Tweener::Scale(t, 0.5f, 0.25f))
      ->Insert(4.25f, engine::Tweener::ToAlpha(getColor, setColor, 0, 0.25f))
      ->SetLink(&text->GameObject());
}

void MainFlow::Update() {
  if (completing_) return;  // the level is over: no steering, the door stays open
  ReadInput();
  EndAlertOnceEnemiesAreDead();
  const bool cleared = IsObjectiveCleared();
  if (Items::Door* d = door.Get()) {
    if (cleared)
      d->Unlock();
    else
      d->Lock();
  }
  RestartAfterDeath();
}

void MainFlow::ReadInput() {
  if (engine::Input::PointerDown())
    pressOnInterface_ = GetRuntime().GetSystem<engine::UiInput>().IsPointerOverUi();
  Items::Actor* player = Actors::Player::PlayerActor();
  if (pressOnInterface_) {
    if (engine::Input::PointerUp() && isMoving) {
      isMoving = false;
      if (player) player->StopMovement();
    }
    return;
  }
  const engine::Vec3 touch = TouchPosition();
  if (engine::Input::PointerDown()) inputPivotPosition = touch;
  const engine::Vec3 offset = touch - inputPivotPosition;
  if (engine::Input::PointerHeld() && glm::length(offset) > 0) isMoving = true;

  if (engine::Input::PointerUp()) {
    isMoving = false;
    if (player) player->StopMovement();
  }
  if (!player) return;
  if (isMoving) {
    // Back on the pivot the direction is zero and the actor keeps its last one.
    keysSteering_ = false;
    Steer(engine::math::Normalized(offset));
    return;
  }
  // Beside the drag: the keys and a stick steer the same way, and letting
  // go of them stops the player as a release does.
  const engine::Vec3 keys = SteeringKeysDirection();
  if (glm::length(keys) > 0) {
    keysSteering_ = true;
    Steer(keys);
  } else if (keysSteering_) {
    keysSteering_ = false;
    player->StopMovement();
  }
}

void MainFlow::Steer(const engine::Vec3& direction) {
  Items::Actor* player = Actors::Player::PlayerActor();
  if (!player) return;
  const GameController* game = GameController::Instance();
  if (game && game->IsAlertExecuted())
    player->Run(direction, true);
  else
    player->Walk(direction, true);
}

engine::Vec3 MainFlow::SteeringKeysDirection() {
  using engine::Input;
  auto held = [](int a, int b) { return Input::KeyHeld(a) || Input::KeyHeld(b) ? 1.0f : 0.0f; };
  engine::Vec3 d(held('d', Input::Key::Right) - held('a', Input::Key::Left), 0,
                 held('w', Input::Key::Up) - held('s', Input::Key::Down));
  if (glm::length(d) == 0) {
    const engine::Vec2 stick = Input::Stick();
    if (glm::length(stick) > StickDeadZone) d = engine::Vec3(stick.x, 0, stick.y);
  }
  return engine::math::Normalized(d);
}

bool MainFlow::AnyEnemyAlive() const {
  for (const auto& ref : allEnemy)
    if (const Items::Actor* enemy = ref.Get(); enemy && !enemy->IsDead()) return true;
  return false;
}

void MainFlow::EndAlertOnceEnemiesAreDead() {
  GameController* game = GameController::Instance();
  if (game && game->IsOnAlert() && !AnyEnemyAlive()) game->StopAlert();
}

bool MainFlow::IsObjectiveCleared() const {
  const GameController* game = GameController::Instance();
  if (game && game->IsOnAlert() && AnyEnemyAlive()) return false;
  return chestUnlockIndex >= static_cast<int32_t>(allChest.size()) - 1;
}

void MainFlow::OnChestUnlocked() {
  if (chestUnlockIndex >= static_cast<int32_t>(allChest.size()) - 1) return;
  ++chestUnlockIndex;
  if (chestUnlockIndex < static_cast<int32_t>(allChestUI.size()))
    if (ChestUI* ui = allChestUI[static_cast<size_t>(chestUnlockIndex)].Get()) ui->Unlock();
}

void MainFlow::CompleteLevel() {
  GameController* game = GameController::Instance();
  if (!game || game->IsRetrying() || completing_) return;  // one completion per level
  const int64_t level = game->CurrentLevel();
  Vey::Level::Complete(level, 0, 0);
  const int64_t next = NextLevel(level);
  Vey::Level::Select(next);
  GameController::SetGameInfo(std::string(Vey::Level::Main), next);
  engine::Log::Info("Level " + std::to_string(level) + " complete; next level " + std::to_string(next));
  const bool store = Mirel::SecurePrefs::IsInitialized();
  const int64_t before = store ? Vey::Coins::Total() : 0;
  const int64_t banked = store ? Vey::Coins::Add(levelCoins_) : 0;
  if (completeSeconds <= 0) {
    game->Retry();
    return;
  }
  completing_ = true;
  isMoving = false;
  if (Items::Actor* player = Actors::Player::PlayerActor()) player->StopMovement();
  if (LevelCompletePanel* panel = completePanel.Get()) panel->Show(levelCoins_);
  if (CoinCounter* counter = coinCounter.Get()) {
    counter->SetValue(before + std::min(coinsCollected_, levelCoins_));
    counter->CountTo(banked, completePanel ? completePanel->countSeconds : 0);
  }
  StartRoutine(FinishLevel());
}

engine::Routine MainFlow::FinishLevel() {
  co_await engine::WaitSeconds(completeSeconds);
  if (GameController* game = GameController::Instance()) game->Retry();
}

void MainFlow::RestartAfterDeath() {
  const Items::Actor* player = Actors::Player::PlayerActor();
  const Actors::SimpleAnimator* animator = player ? player->Animator() : nullptr;
  const bool canRestart = player && player->IsDead() && animator && animator->CurrentStateProgress() >= 0.9f;
  if (engine::Object* hint = retryHint.Get(); hint && hint->ActiveSelf() != canRestart) hint->SetActive(canRestart);
  if (!canRestart || !engine::Input::PointerUp() || pressOnInterface_) return;
  if (GameController* game = GameController::Instance()) game->Retry();
}

}  // namespace Ombrel::Flows
