#include <gtest/gtest.h>

#include <string>

#include "SecurityFixture.h"
#include "actors/Sight.h"
#include "engine/tween/Sequence.h"
#include "items/SurveillanceCamera.h"
#include "stage/PayloadError.h"

using engine::Vec3;
using Ombrel::Items::Actor;
using Ombrel::Items::SurveillanceCamera;
using namespace items_test;

namespace {

constexpr const char* kSweep = R"({"degree":[-45,45],"turnDuration":[2,2],"waitDuration":[1,1]})";

class CameraTest : public SecurityFixture {
 protected:
  // A camera standing at the origin, turned `yaw` degrees.
  SurveillanceCamera* Camera(const std::string& payload, float yaw = 0) {
    auto* c = Spawn<SurveillanceCamera>("SurveillanceCamera", payload);
    c->GetTransform().SetRotation(engine::math::Euler(0, yaw, 0));
    return c;
  }
  static float HeadYaw(SurveillanceCamera& c) { return YawOf(c.ItemToRotate().LocalRotation()); }
  static float HeadWorldYaw(SurveillanceCamera& c) { return YawOf(c.ItemToRotate().Rotation()); }
  // The point on the floor `distance` away at world yaw `yaw`.
  static Vec3 At(float yaw, float distance) {
    const float r = yaw * engine::math::Deg2Rad;
    return Vec3(std::sin(r), 0, std::cos(r)) * distance;
  }
};

// Steps (-45, 2, 1) and (45, 2, 1): a 2 s turn to -45, a 1 s hold, a 2 s
// turn to 45, a 1 s hold, then on from 45 back to -45 without a jump. The
// sight's cone follows the head, both in detection and in the drawn cone.
TEST_F(CameraTest, TheHeadSweepsItsStepsWithThePausesAndTheConeFollows) {
  SurveillanceCamera* cam = Camera(kSweep);
  Ombrel::Actors::Sight* sight = cam->GetSight();
  ASSERT_NE(sight, nullptr);
  struct Sample {
    float t, yaw;
  };
  const Sample samples[] = {{1, -22.5f}, {2, -45}, {2.5f, -45}, {3, -45}, {4, 0},      {5, 45},
                            {5.5f, 45},  {6, 45},  {6.5f, 22.5f}, {7, 0}, {8, -45}, {8.75f, -45},
                            {10, 0}};
  float last = -1;
  int frames = 0;
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.t);
    const int until = static_cast<int>(s.t * 60 + 0.5f);
    for (; frames < until; ++frames) {
      h.Frame();
      const float yaw = HeadYaw(*cam);
      if (last > -1) {
        ASSERT_LT(AngleApart(yaw, last), 1.0f) << "no jump at frame " << frames;
      }
      last = yaw;
    }
    EXPECT_NEAR(HeadYaw(*cam), s.yaw, 1.0f);
    EXPECT_LT(AngleApart(sight->angleOffset, HeadYaw(*cam)), 1.0f);
    // The centre ray of the drawn cone points where the head looks.
    const auto& rays = sight->RaycastInfo();
    ASSERT_EQ(rays.size(), static_cast<size_t>(sight->RaycastCount() + 1));
    const Vec3 centre = rays[rays.size() / 2].vertexPosition - cam->GetTransform().Position();
    EXPECT_LT(AngleApart(std::atan2(centre.x, centre.z) * engine::math::Rad2Deg, HeadWorldYaw(*cam)), 1.5f);
  }
  ASSERT_NE(cam->Sweep(), nullptr);
  EXPECT_FALSE(game->IsAlertExecuted());
}

// On a camera facing -z the player stands where only the head's turn to
// 45 (of its own frame) brings the cone: he is seen, the alarm is raised
// and the sweep stops for good with the head where it was.
TEST_F(CameraTest, ThePlayerEnteringTheTurnedConeRaisesTheAlarmAndStopsTheSweep) {
  SurveillanceCamera* cam = Camera(R"({"degree":[45,-45],"turnDuration":[2,2],"waitDuration":[1,1]})", 180);
  SpawnPlayer(At(180 + 45, 4));
  h.Seconds(1.0f);  // the head at 22.5: the cone's edge is still 2.5 short
  EXPECT_FALSE(game->IsAlertExecuted());
  ASSERT_NE(cam->Sweep(), nullptr);
  h.Seconds(0.4f);
  EXPECT_TRUE(game->IsAlertExecuted());
  EXPECT_EQ(cam->Sweep(), nullptr);
  const float stopped = HeadYaw(*cam);
  EXPECT_GT(stopped, 25);
  EXPECT_LT(stopped, 32);
  h.Seconds(0.5f);
  EXPECT_NEAR(HeadYaw(*cam), stopped, 1e-3f) << "the sweep does not come back";
}

// No steps: no sweep and no alarm, however long the player stands in front.
// A dead player walking into the cone raises nothing either.
TEST_F(CameraTest, NoStepsOrADeadPlayerRaiseNothing) {
  struct Case {
    const char* name;
    const char* payload;
    bool dead;
    bool sweeps;
  };
  const Case cases[] = {
      {"no steps", R"({"degree":[],"turnDuration":[],"waitDuration":[]})", false, false},
      {"dead player", R"({"degree":[0],"turnDuration":[1],"waitDuration":[1]})", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SurveillanceCamera* cam = Camera(c.payload);
    Actor* player = SpawnPlayer(Vec3(0, 0, -20));
    h.Frame();
    if (c.dead) player->Kill();
    h.Frame();
    Place(player, Vec3(0, 0, 3));
    h.Seconds(2);
    EXPECT_FALSE(game->IsAlertExecuted());
    EXPECT_EQ(cam->Sweep() != nullptr, c.sweeps);
    h.Rt().DestroyImmediate(&cam->GameObject());
    h.Rt().DestroyImmediate(&player->GameObject());
  }
}

// During the alert the head turns to the player (pure yaw) over its
// look-at time while he stands in front of the camera's starting direction,
// follows him, and stays put while he is behind the wall.
TEST_F(CameraTest, OnAlertTheHeadTurnsToThePlayerInFrontOfItOnly) {
  SurveillanceCamera* cam = Camera(kSweep);
  Actor* player = SpawnPlayer(At(80, 3));  // outside the cone, in front of the wall
  h.Frame();
  game->StartAlert();
  ASSERT_TRUE(RunUntilAlert());
  h.Frame();
  EXPECT_EQ(cam->Sweep(), nullptr);
  h.Seconds(cam->lookAtDuration + 0.3f);
  EXPECT_NEAR(HeadWorldYaw(*cam), 80, 1.0f);
  EXPECT_LT(engine::math::Angle(cam->ItemToRotate().Up(), Vec3(0, 1, 0)), 1e-3f) << "no pitch, no roll";

  Place(player, At(-60, 4));
  h.Seconds(0.5f);
  EXPECT_LT(HeadWorldYaw(*cam), 0) << "following him";
  h.Seconds(1);
  EXPECT_NEAR(HeadWorldYaw(*cam), -60, 1.0f);

  Place(player, At(150, 3));  // behind the camera's wall
  h.Seconds(1);
  EXPECT_NEAR(HeadWorldYaw(*cam), -60, 1e-3f);
  EXPECT_EQ(cam->lookAtDurationCounter, 0);
}

TEST_F(CameraTest, ThePayloadReadsTheStepsUpToTheDegrees) {
  SurveillanceCamera* cam = Camera(R"({"degree":[-30,10],"turnDuration":[1,2,3],"waitDuration":[0.5,0.25,9]})");
  ASSERT_EQ(cam->data.size(), 2u);
  EXPECT_EQ(cam->data[1].degree, 10);
  EXPECT_EQ(cam->data[1].turnDuration, 2);
  EXPECT_EQ(cam->data[1].waitDuration, 0.25f);
  const std::string written = cam->Serialize();
  EXPECT_EQ(written, R"({"degree":[-30,10],"turnDuration":[1,2],"waitDuration":[0.5,0.25]})");
  const char* refused[] = {
      R"({"turnDuration":[1],"waitDuration":[1]})",
      R"({"degree":[1,2],"turnDuration":[1],"waitDuration":[1,1]})",
      R"({"degree":[1,2],"turnDuration":[1,1],"waitDuration":[1]})",
      "",
  };
  for (const char* payload : refused) {
    SCOPED_TRACE(payload);
    EXPECT_THROW(cam->Deserialize(payload), Plexa::PayloadError);
    EXPECT_EQ(cam->Serialize(), written);
  }
}

}  // namespace
