#pragma once
// The security devices spawned from their real templates onto a ready stage
// whose game controller raises and reads the level's alarm, and the real
// player, who floats without gravity so that no floor is needed: walls are
// plain blocks.
#include <cmath>
#include <string>

#include "ItemsFixture.h"
#include "actors/Actor.h"
#include "actors/Player.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "game/GameController.h"
#include "stage/Item.h"
#include "templates/ActorTemplates.h"
#include "templates/SecurityTemplates.h"

namespace items_test {

class SecurityFixture : public ItemsFixture {
 protected:
  Ombrel::GameController* game = nullptr;

  void SetUp() override {
    ItemsFixture::SetUp();
    Ombrel::RegisterActorTemplates();
    Ombrel::RegisterSecurityTemplates();
    game = h.Rt().CreateObject("Game")->AddComponent<Ombrel::GameController>();
    game->stage = stage;
    stage->Ready();  // every item spawned from now on takes the level's alarm at once
  }

  // The player standing at `feet`.
  Ombrel::Items::Actor* SpawnPlayer(const Vec3& feet) {
    Plexa::Item* item = Spawn<Plexa::Item>("Player", "", feet);
    item->GetComponent<engine::RigidBody>()->SetUseGravity(false);
    return item->GetComponent<Ombrel::Items::Actor>();
  }
  // Moves the player's body there at once.
  static void Place(Ombrel::Items::Actor* a, const Vec3& feet) { a->GetTransform().SetPosition(feet); }

  // A block of `size` centred at `centre`, two units high from the floor.
  static engine::Object* Block(float x, float z, const Vec3& size, int layer = engine::Layers::Default,
                               bool trigger = false) {
    engine::Object* o = engine::Object::Create("Block");
    o->SetLayer(layer);
    o->GetTransform().SetPosition(Vec3(x, size.y * 0.5f, z));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(trigger);
    return o;
  }

  // Runs frames until the alert is in force (at most `seconds`).
  bool RunUntilAlert(float seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !game->IsOnAlert(); ++i) h.Frame();
    return game->IsOnAlert();
  }
};

// Yaw of a rotation in degrees, in (-180, 180].
inline float YawOf(const engine::Quat& q) {
  float y = engine::math::EulerAngles(q).y;
  while (y > 180) y -= 360;
  while (y <= -180) y += 360;
  return y;
}
// The difference of two angles in degrees, in [0, 180].
inline float AngleApart(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

}  // namespace items_test
