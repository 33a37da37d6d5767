#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SecurityFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "items/Laser.h"
#include "stage/PayloadError.h"

using engine::Vec3;
using Ombrel::Items::Laser;
using namespace items_test;

namespace {

class LaserTest : public SecurityFixture {
 protected:
  // A payload with one entry per beam.
  static std::string Timing(const std::vector<float>& delay, const std::vector<float>& on,
                            const std::vector<float>& off, const std::vector<bool>& always) {
    auto list = [](const auto& v) {
      std::string s = "[";
      for (size_t i = 0; i < v.size(); ++i) {
        if (i) s += ",";
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::vector<bool>>)
          s += v[i] ? "true" : "false";
        else
          s += std::to_string(v[i]);
      }
      return s + "]";
    };
    return R"({"startDelay":)" + list(delay) + R"(,"duration":)" + list(on) + R"(,"interval":)" + list(off) +
           R"(,"turnOnLaser":)" + list(always) + "}";
  }
  static bool HumPlaying(const Laser& l, int i) {
    const engine::AudioSource* hum = l.laserData[i].laserHum.Get();
    return hum && hum->IsPlaying();
  }
};

// Each beam runs from its lens along the emitter's forward to the nearest
// level geometry: trigger volumes and bodies on the "Actor" layer (the
// player among them) are passed through. A beam into open space keeps its
// stub, is measured as nothing and raises nothing with the player on it.
TEST_F(LaserTest, EachBeamEndsAtTheFirstWallInItsPath) {
  Block(-1.2f, 2.5f, Vec3(1, 2, 1), engine::Layers::Default, true);  // trigger before beam 0's wall
  Block(-1.2f, 4.5f, Vec3(1, 2, 1));                                  // face at z 4
  Block(0, 3, Vec3(1, 2, 1), engine::Layers::Actor);                  // a body before beam 1's wall
  Block(0, 6.5f, Vec3(1, 2, 1));                                      // face at z 6
  Block(0, 9.5f, Vec3(1, 2, 1));                                      // a farther wall
  Block(1.2f, 3, Vec3(1, 2, 1), engine::Layers::Actor);               // beam 2: nothing solid
  Block(1.2f, 5, Vec3(1, 2, 1), engine::Layers::Default, true);
  Ombrel::Items::Actor* player = SpawnPlayer(Vec3(1.2f, 0, 8));  // across beam 2's way
  engine::LogCapture log;
  auto* laser = Spawn<Laser>("LaserTriple", Timing({100, 100, 0}, {1, 1, 1}, {1, 1, 1}, {false, false, true}));
  ASSERT_NE(laser, nullptr);
  ASSERT_EQ(laser->laserData.size(), 3u);
  h.Frame();
  ASSERT_EQ(laser->ArraySize(), 3);

  const float lens = 0.9f;
  struct Want {
    float x, wallFace;
  };
  const Want want[] = {{-1.2f, 4}, {0, 6}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Vec3 emitter = laser->laserData[i].laserPoint->GetTransform().Position();
    EXPECT_NEAR(glm::length(laser->StartPoint(i) - emitter), 0, 1e-5f);
    EXPECT_NEAR(emitter.x, want[i].x, 1e-5f);
    EXPECT_NEAR(emitter.y, lens, 1e-5f);
    EXPECT_NEAR(glm::length(laser->EndPoint(i) - Vec3(want[i].x, lens, want[i].wallFace)), 0, 1e-3f);
    const engine::LineRenderer* line = laser->laserData[i].laserLine.Get();
    ASSERT_EQ(line->PositionCount(), 2);
    EXPECT_NEAR(glm::length(line->GetPosition(0) - laser->StartPoint(i)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(line->GetPosition(1) - laser->EndPoint(i)), 0, 1e-5f);
  }
  EXPECT_EQ(laser->StartPoint(2), Vec3(0));
  EXPECT_EQ(laser->EndPoint(2), Vec3(0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "beam 2 meets no wall"));
  EXPECT_TRUE(laser->IsBeamOn(2)) << "an always-on beam shows even when it met nothing";
  h.Seconds(1);
  EXPECT_FALSE(game->IsAlertExecuted()) << "the player stands on a beam that detects nothing";
  EXPECT_TRUE(player->GetTransform().Position().z > 7.9f);
}

// (startDelay 1, duration 2, interval 1): dark until 1 s, lit to 3 s, dark
// to the first frame at or past 4 s, where the counter starts again from 0
// (the excess is dropped); so the second lit phase comes one cycle and one
// frame later. The hum plays exactly while the beam is lit.
TEST_F(LaserTest, ACyclingBeamIsLitFromItsDelayForItsDurationOncePerCycle) {
  Block(0, 5.5f, Vec3(2, 2, 1));
  auto* laser = Spawn<Laser>("Laser", Timing({1}, {2}, {1}, {false}));
  const float dt = h.FrameSeconds();
  std::vector<float> switches;  // times at which the beam changed
  bool was = true;              // the template shows it lit
  for (int k = 1; k <= 9 * 60; ++k) {
    h.Frame();
    const bool on = laser->IsBeamOn(0);
    if (on != was) switches.push_back(static_cast<float>(k) * dt);
    was = on;
    ASSERT_EQ(HumPlaying(*laser, 0), on) << "frame " << k;
  }
  ASSERT_EQ(switches.size(), 5u);
  const float cycle = 4 + dt;
  const float want[] = {dt, 1, 3, 1 + cycle, 3 + cycle};  // dark from the first frame
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(switches[i], want[i], 1.01f * dt) << "switch " << i;
}

// The player walks across a beam 3 units from its emitter. Only a lit beam
// notices: one that has not yet lit up, or has gone dark after its lit
// phase, lets him through; a lit one raises the alarm as his body reaches
// the beam.
struct CrossingCase {
  const char* name;
  float delay, on, off;
  bool always;
  bool alarm;
};
void PrintTo(const CrossingCase& c, std::ostream* os) { *os << c.name; }
class LaserCrossing : public LaserTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(LaserCrossing, OnlyALitBeamRaisesTheAlarmWhenThePlayerCrossesIt) {
  const CrossingCase& c = GetParam();
  Block(0, 5.5f, Vec3(2, 2, 1));
  Ombrel::Items::Actor* player = SpawnPlayer(Vec3(-2.5f, 0, 3));
  Spawn<Laser>("Laser", Timing({c.delay}, {c.on}, {c.off}, {c.always}));
  h.Seconds(0.5f);
  player->Walk(Vec3(1, 0, 0), true);
  float raisedAt = 1e9f;
  for (int i = 0; i < 120 && raisedAt > 1e8f; ++i) {
    h.Frame();
    if (game->IsAlertExecuted()) raisedAt = player->GetTransform().Position().x;
  }
  EXPECT_EQ(game->IsAlertExecuted(), c.alarm);
  if (c.alarm)
    EXPECT_NEAR(raisedAt, 0, 0.5f) << "raised as the body met the beam";
  else
    EXPECT_GT(player->GetTransform().Position().x, 1.0f) << "the player got across";
}

INSTANTIATE_TEST_SUITE_P(Cases, LaserCrossing,
                         ::testing::Values(CrossingCase{"AlwaysOn", 0, 0, 0, true, true},
                                           CrossingCase{"LitInItsCycle", 0, 10, 1, false, true},
                                           CrossingCase{"BeforeItsFirstLitPhase", 5, 1, 1, false, false},
                                           CrossingCase{"DarkAfterItsLitPhase", 0, 0.3f, 10, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Once the alert is in force every beam goes dark and silent, an always-on
// one too, the cycles stop, and nothing lights them again, not even the end
// of the alert.
TEST_F(LaserTest, TheAlertSwitchesEveryBeamOffForGood) {
  Block(0, 5.5f, Vec3(4, 2, 1));
  Ombrel::Items::Actor* player = SpawnPlayer(Vec3(-1.2f, 0, 3));
  player->GetComponent<engine::RigidBody>()->SetDetectCollisions(false);  // not noticed before the test wants
  auto* laser = Spawn<Laser>("LaserTriple", Timing({0, 0, 0.2f}, {0, 100, 0.2f}, {0, 1, 0.2f}, {true, false, false}));
  h.Seconds(0.3f);
  EXPECT_TRUE(laser->IsBeamOn(0));
  EXPECT_TRUE(laser->IsBeamOn(1));
  EXPECT_TRUE(HumPlaying(*laser, 0));
  game->StartAlert();
  ASSERT_TRUE(RunUntilAlert());
  h.Frame();  // the laser may read the alert a frame late
  const float counter = laser->Counter(2);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(laser->IsBeamOn(i)) << i;
    EXPECT_FALSE(HumPlaying(*laser, i)) << i;
  }
  h.Seconds(1);
  EXPECT_EQ(laser->Counter(2), counter) << "the cycles stand still";
  game->StopAlert();
  h.Seconds(2);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(laser->IsBeamOn(i)) << i;
  EXPECT_TRUE(laser->IsSwitchedOff());
}

// The hum is loudest at the beam and fades out with the player's distance
// from it, silent past the laser's reach.
TEST_F(LaserTest, TheHumFadesWithThePlayersDistanceFromTheBeam) {
  Block(0, 5.5f, Vec3(2, 2, 1));
  Ombrel::Items::Actor* player = SpawnPlayer(Vec3(0, 0, -30));
  player->GetComponent<engine::RigidBody>()->SetDetectCollisions(false);
  auto* laser = Spawn<Laser>("Laser", Timing({0}, {0}, {0}, {true}));
  const engine::AudioSource* hum = laser->laserData[0].laserHum.Get();
  h.Frame();
  float previous = 2;
  for (float away : {0.0f, 2.0f, 5.0f, 8.5f, laser->humReach + 1}) {
    SCOPED_TRACE(away);
    Place(player, Vec3(away, 0, 3));
    h.Frame();
    EXPECT_LT(hum->Volume(), previous);
    EXPECT_LE(hum->Volume(), laser->humVolume);
    previous = hum->Volume();
  }
  EXPECT_EQ(previous, 0);
  EXPECT_TRUE(hum->IsPlaying()) << "silent, yet still running with the lit beam";
}

// The payload gives each beam of the template its timing; entries past the
// number of beams are ignored, and an array shorter than it is refused.
TEST_F(LaserTest, ThePayloadTimesEachBeamOfTheTemplate) {
  auto* laser = Spawn<Laser>(
      "LaserTriple", Timing({0.5f, 1, 1.5f, 9}, {2, 2.5f, 3, 9}, {1, 1.25f, 1.5f, 9}, {false, true, false, true}));
  ASSERT_EQ(laser->laserData.size(), 3u);
  EXPECT_EQ(laser->laserData[2].startDelay, 1.5f);
  EXPECT_EQ(laser->laserData[1].duration, 2.5f);
  EXPECT_EQ(laser->laserData[1].interval, 1.25f);
  EXPECT_TRUE(laser->laserData[1].turnOnLaser);
  EXPECT_FALSE(laser->laserData[2].turnOnLaser);
  const std::string written = laser->Serialize();
  EXPECT_EQ(written,
            R"({"startDelay":[0.5,1,1.5],"duration":[2,2.5,3],"interval":[1,1.25,1.5],"turnOnLaser":[false,true,false]})");

  const char* refused[] = {
      R"({"startDelay":[0,0],"duration":[1,1,1],"interval":[1,1,1],"turnOnLaser":[false,false,false]})",
      R"({"startDelay":[0,0,0],"duration":[1,1],"interval":[1,1,1],"turnOnLaser":[false,false,false]})",
      R"({"startDelay":[0,0,0],"duration":[1,1,1],"interval":[1,1,1]})",
      R"({"startDelay":[0,0,0],"duration":[1,1,1],"interval":[1,1,1],"turnOnLaser":[0,0,0]})",
      "",
  };
  for (const char* payload : refused) {
    SCOPED_TRACE(payload);
    EXPECT_THROW(laser->Deserialize(payload), Plexa::PayloadError);
    EXPECT_EQ(laser->Serialize(), written) << "the timing stays as it was";
  }
}

}  // namespace
