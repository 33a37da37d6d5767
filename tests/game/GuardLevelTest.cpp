// A shipped level played through: the patrolling guard of the first hall
// spots the player, the alarm and the music start, a second later every
// guard chases him, and the player, standing still, shoots them all dead;
// then the alert and the music stop.
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "actors/Guard.h"
#include "actors/ai/Chase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "framework/AudioManager.h"
#include "game/MainFlow.h"

using Ombrel::Items::Actor;
using Ombrel::Items::StatValue;

namespace {

class GuardLevel : public PlayFixture {
 protected:
  int Plays(const std::string& clip) {
    int n = 0;
    for (const auto& p : engine::AudioDevice::Of(h->Rt()).Plays()) n += p.clip == clip;
    return n;
  }
  static std::string Music() {
    const auto& clip = Mirel::AudioManager::Instance()->CurrentMusic();
    return clip ? clip->Name() : "";
  }
};

TEST_F(GuardLevel, SpottedByThePatrolThePlayerStandsAndShootsEveryGuardDead) {
  engine::Storage::SetDataFolder({});  // the shipped levels
  Boot();
  Ombrel::GameController::SetGameInfo("main", 6);
  Game()->Retry();
  h->Frames(3);
  ASSERT_EQ(Game()->CurrentLevel(), 6);
  ASSERT_TRUE(Game()->stage->IsReady());
  std::vector<Ombrel::Actors::Guard*> guards;
  for (const auto& e : Flow()->allEnemy) guards.push_back(dynamic_cast<Ombrel::Actors::Guard*>(e->GameObject().GetComponent<Plexa::Item>()));
  ASSERT_EQ(guards.size(), 3u);
  auto* hall = dynamic_cast<Ombrel::Actors::Guard*>(Game()->stage->FindItemByID("hall_guard"));
  ASSERT_NE(hall, nullptr);
  h->Seconds(1);

  // Up and to the left while the hall guard looks the other way: past him
  // unseen, then standing in his way.
  Press(270, 300);
  HoldAt(265, 310, 300);
  Release();
  EXPECT_FALSE(Game()->IsAlertExecuted()) << "he sneaked past";
  EXPECT_GT(Player()->GetTransform().Position().z, 4.0f);
  for (int i = 0; i < 60 * 10 && !Game()->IsAlertExecuted(); ++i) h->Frame();
  ASSERT_TRUE(Game()->IsAlertExecuted()) << "the patrol coming back spots him";
  EXPECT_TRUE(hall->isPlayerOnSight);
  EXPECT_EQ(Plays("guard_shout"), 1);
  EXPECT_EQ(Plays("alarm"), 1);
  h->Frames(2);
  EXPECT_EQ(Music(), "battle_music");
  EXPECT_FALSE(Game()->IsOnAlert());
  for (auto* g : guards) EXPECT_TRUE(g->isAlerted) << g->Id();

  h->Seconds(1.0f);
  ASSERT_TRUE(Game()->IsOnAlert());
  int chasing = 0;
  for (auto* g : guards) chasing += g->Brain()->CurrentStateAs<Ombrel::AI::States::Chase>() != nullptr;
  EXPECT_GE(chasing, 2) << "the far ones run to him (a near one may be at him already)";

  // He stands; they come and fall.
  const auto allDead = [&] {
    for (const auto& e : Flow()->allEnemy)
      if (const Actor* a = e.Get(); a && !a->IsDead()) return false;
    return true;
  };
  for (int i = 0; i < 60 * 30 && !allDead() && !Player()->IsDead(); ++i) h->Frame();
  ASSERT_TRUE(allDead());
  EXPECT_FALSE(Player()->IsDead());
  h->Frames(2);
  EXPECT_FALSE(Game()->IsOnAlert()) << "every enemy is dead";
  EXPECT_TRUE(Game()->IsAlertExecuted());
  h->Seconds(1);
  EXPECT_EQ(Music(), "") << "the music stopped";
  RecordProperty("player_health_left", static_cast<int>(Player()->GetSV(StatValue::Health)));
}

}  // namespace
