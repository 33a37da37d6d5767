/*
 * Runs a chest from closed to looted. Start hooks Open to the completion of the Interactable and
 * sets the sign's two endless tweens going. Open swaps the visuals and starts the SpawnCoins
 * routine, which launches the coins over time and then sends them to the player. The routine and
 * OnDestroy share goCoins, so coins still out can be handed back if the chest goes first.
 */
#include "items/Chest.h"

#include "actors/Player.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/Tweener.h"
#include "framework/AudioManager.h"
#include "framework/Spawner.h"
#include "items/Coin.h"
#include "stage/Payload.h"

namespace Ombrel::Items {

// Finds the component on first use and again whenever the reference is empty, so a payload read
// and Start can come in either order.
Interactable* Chest::GetInteractable() {
  if (!interactable_) interactable_ = GetComponent<Interactable>();
  return interactable_.Get();
}

void Chest::OnDataUpdatedInEditor() {
  Item::OnDataUpdatedInEditor();
  if (Interactable* i = GetInteractable()) i->Initialize(data.interactableData);
}

void Chest::Start() {
  if (Interactable* i = GetInteractable()) i->OnComplete().AddListener(*this, [this] { Open(); });
  if (engine::Object* sign = dollarIcon.Get()) {
    engine::Transform& t = sign->GetTransform();
    const engine::Vec3 world = engine::math::EulerAngles(t.Rotation());
    // The world yaw is set before the local angles are read, so the sweep starts with the sign
    // facing 90 in the world however the chest itself is turned.
    t.SetRotation(engine::math::Euler(world.x, 90, world.z));
    const engine::Vec3 local = engine::math::EulerAngles(t.LocalRotation());
    // One half turn a second, always the same way, from 90 again each time.
    spin_ = engine::Tweener::LocalRotateEuler(t, local + engine::Vec3(0, 180, 0), 1)
                ->SetEase(engine::Ease::Linear)
                ->SetLoops(-1, engine::LoopType::Restart);
    bob_ = engine::Tweener::LocalMoveAxis(t, 2, 0.25f, 0.65f)
               ->SetEase(engine::Ease::OutQuad)
               ->SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void Chest::Open() {
  if (opened_) return;
  opened_ = true;
  if (engine::Object* twinkle = twinkleEffect.Get()) twinkle->SetActive(false);
  Mirel::AudioManager::Instance()->Play(audioClipReward);
  if (engine::Tween* t = spin_.Get()) t->Kill();
  if (engine::Tween* t = bob_.Get()) t->Kill();
  if (engine::Object* sign = dollarIcon.Get()) sign->SetActive(false);
  if (engine::Object* lid = door.Get()) lid->GetTransform().SetLocalRotation(engine::math::Euler(0, 0, 100));
  if (Mirel::Spawner* spawner = Mirel::Spawner::Instance())
    if (engine::Object* puff = spawner->Spawn("loot_puff")) puff->GetTransform().SetPosition(GetTransform().Position());
  if (!coinsStarted_) {
    coinsStarted_ = true;
    StartRoutine(SpawnCoins());
  }
}

engine::Routine Chest::SpawnCoins() {
  // A negative count would turn into a huge size in the cast below, so it counts as 0.
  const int count = data.coinsSpawned > 0 ? data.coinsSpawned : 0;
  goCoins.assign(static_cast<size_t>(count), engine::Ref<engine::Object>());
  for (int i = 0; i < count; ++i) {
    Mirel::Spawner* spawner = Mirel::Spawner::Instance();
    engine::Object* coin = spawner ? spawner->Spawn("loot_coin") : nullptr;
    if (coin) {
      engine::Vec3 at = GetTransform().Position();
      at.y = kCoinHeight;
      coin->GetTransform().SetPosition(at);
      // Drawn in this order: x speed, x sign, z speed, z sign.
      float x = engine::Random::Range(velocityMinimum.x, velocityMaximum.x);
      if (engine::Random::Range(0, 2) == 1) x = -x;
      float z = engine::Random::Range(velocityMinimum.z, velocityMaximum.z);
      if (engine::Random::Range(0, 2) == 1) z = -z;
      if (auto* rb = coin->GetComponent<engine::RigidBody>()) rb->SetVelocity(engine::Vec3(x, velocityMaximum.y, z));
    }
    // A failed spawn leaves an empty slot and still waits, so the timing stays the same.
    goCoins[static_cast<size_t>(i)] = coin;
    co_await engine::WaitSeconds(kCoinInterval);
  }
  // With 12 coins the last is placed at 1.1 s, the loop ends at 1.2 s and the flight starts at 2.7
  // s.
  co_await engine::WaitSeconds(kFlyDelay);
  Actors::Player* player = Actors::Player::Instance();
  if (!player) co_return;
  for (const auto& ref : goCoins)
    if (engine::Object* coin = ref.Get())
      if (Coin* c = coin->GetComponent<Coin>()) c->GoToPlayer(player);
}

void Chest::OnDestroy() {
  Mirel::Spawner* spawner = Mirel::Spawner::Instance();
  // Collected coins have already gone back through Coin::FixedUpdate, so IsOut keeps them from
  // being returned twice.
  if (!goCoins.empty() && spawner)
    for (const auto& ref : goCoins)
      if (engine::Object* coin = ref.Get(); coin && spawner->IsOut(coin)) spawner->UnSpawn(coin);
  goCoins.clear();
}

}  // namespace Ombrel::Items
