/*
 * Checks what a watching actor sees and what it shows of it: detection by angle, reach and walls,
 * the enter, stay and exit events, and the cone mesh drawn on the ground. Sight is worked out once
 * a frame, so a test places its actors, runs frames and then reads the answers, the rays or the
 * recorded events. Later tests cover the ends of a sight's life: a dead owner, an alert in force,
 * and the component's own destruction.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorScene.h"
#include "actors/Sight.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/GameController.h"
#include "support/Harness.h"

using actor_scene::Character;
using actor_scene::Wall;
using actor_scene::Watching;
using engine::Vec3;
using Ombrel::SightLook;
using Ombrel::Items::Actor;
using Ombrel::Actors::Sight;

namespace {

// The default cone: 60 degrees, 6 units, 18 steps.
SightLook Plain() {
  // Only three fields are replaced, the rest stay as in the preset. 60 * 0.3 = 18 agrees with the
  // ray count that the cone test asserts.
  SightLook look = SightLook::MeleeGuard();
  look.fieldOfView = 60;
  look.distance = 6;
  look.fovSmoothness = 0.3f;
  return look;
}

// Yaw 0 is +z and 90 is +x, hence sine for x and cosine for z; the point stays on the ground.
Vec3 AtYaw(float degrees, float dist) {
  const float r = degrees * engine::math::Deg2Rad;
  return Vec3(std::sin(r), 0, std::cos(r)) * dist;
}

// Everything a sight says, as "enter 1", "stay 1", "exit 1" (the frame
// counted from the recorder's start).
struct Heard {
  std::vector<std::string> lines;
  uint64_t start = 0;
  // The listeners capture this, so a recorder must not be copied or moved once built. Built before
  // the first frame, it numbers that frame 1.
  explicit Heard(Sight& s) : start(engine::Time::FrameCount()) {
    s.onEnter.AddListener([this](Actor*) { Say("enter"); });
    s.onStay.AddListener([this](Actor*) { Say("stay"); });
    s.onExit.AddListener([this](Actor*) { Say("exit"); });
  }
  void Say(const char* what) { lines.push_back(std::string(what) + " " + std::to_string(engine::Time::FrameCount() - start)); }
};

engine::Object& ConeObject(Sight& s) { return s.fovMeshFilter->GameObject(); }
// A borrowed reference: the filter's shared pointer is what keeps the mesh alive.
const engine::Mesh& ConeMesh(Sight& s) { return *s.fovMeshFilter->mesh; }

TEST(SightDetection, SeesOnlyStrictlyInsideTheHalfAngle) {
  struct Case {
    float targetYaw, angleOffset;
    bool seen;
  };
  // The half angle is 30, and exactly 30 is already outside. An offset of 40 turns the cone to
  // span 10 to 70 degrees, so 65 is seen and 5 is not.
  const Case cases[] = {
      {0, 0, true},       {29.9f, 0, true},  {-29.9f, 0, true}, {30, 0, false},
      {-30, 0, false},    {120, 0, false},   {65, 40, true},    {5, 40, false},
  };
  for (const Case& c : cases) {
    // A new world for each case, so no actor of an earlier one is left standing in the cone.
    testing_support::Harness h;
    Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
    // 4 units is well inside the reach of 6, which leaves the angle as the only thing to decide.
    Actor* target = Character(h.Rt(), AtYaw(c.targetYaw, 4));
    owner->GetSight()->angleOffset = c.angleOffset;
    h.Frame();
    EXPECT_EQ(owner->GetSight()->IsActorInSight(target), c.seen) << c.targetYaw << " offset " << c.angleOffset;
  }
}

TEST(SightDetection, WallsBlockActorsDoNot) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  Actor* hidden = Character(h.Rt(), Vec3(-1, 0, 4));
  Wall(Vec3(-1, 1, 2), Vec3(1, 2, 0.3f));
  Actor* shield = Character(h.Rt(), Vec3(1, 0, 2));
  // On the same line as the shield, about 26.6 degrees to the right, and twice as far out: 4.47
  // units against 2.24.
  Actor* behindShield = Character(h.Rt(), Vec3(2, 0, 4));
  Actor* pastIgnored = Character(h.Rt(), Vec3(0, 0, 5));
  // Stands right across the line to the actor at 5 units, but on a layer that the sight's rays
  // pass through.
  Wall(Vec3(0, 1, 3.5f), Vec3(0.6f, 2, 0.3f), engine::Layers::IgnoreRaycast);
  // Straight ahead and unobstructed, so only the reach of 6 rules it out.
  Actor* farAway = Character(h.Rt(), Vec3(0, 0, 6.5f));
  h.Frame();
  Sight* s = owner->GetSight();
  EXPECT_FALSE(s->IsActorInSight(hidden));
  EXPECT_TRUE(s->IsActorInSight(shield));
  EXPECT_TRUE(s->IsActorInSight(behindShield));
  EXPECT_TRUE(s->IsActorInSight(pastIgnored));
  EXPECT_FALSE(s->IsActorInSight(farAway));
  EXPECT_FALSE(s->IsActorInSight(owner));
  // Null is a legal question and gets a plain no.
  EXPECT_FALSE(s->IsActorInSight(nullptr));
}

TEST(SightEvents, EnterStayExitFrameByFrame) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  Actor* target = Character(h.Rt(), Vec3(10, 0, 0));
  Heard heard(*owner->GetSight());
  // A move shows in the events only after the next frame, when the sight looks again.
  auto put = [&](Vec3 p) { target->GetTransform().SetPosition(p); };

  h.Frame();  // 1: out of reach
  put(Vec3(0, 0, 3));
  h.Frame();  // 2: seen for one frame only
  put(Vec3(10, 0, 0));
  h.Frame();  // 3
  // A stay takes a second frame in a row, so a single frame of sight gives an enter and an exit
  // with nothing between.
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"enter 2", "exit 3"}));

  // Only the lines are cleared; the frame count runs on, so the next frame is 4.
  heard.lines.clear();
  put(Vec3(0, 0, 3));
  h.Frames(3);  // 4, 5, 6
  target->Kill();
  h.Frame();  // 7: the dead are not seen
  // One more frame, to show that the exit is told once and not repeated.
  h.Frame();
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"enter 4", "stay 5", "stay 6", "exit 7"}));
  EXPECT_FALSE(owner->GetSight()->IsActorInSight(target));
}

TEST(SightEvents, ADestroyedActorIsDroppedQuietly) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  Actor* target = Character(h.Rt(), Vec3(0, 0, 3));
  Heard heard(*owner->GetSight());
  h.Frame();
  // Destroyed while in sight. An exit now would hand listeners an actor that is gone, so none may
  // come in the two frames after.
  h.Rt().DestroyImmediate(&target->GameObject());
  h.Frames(2);
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"enter 1"}));
}

TEST(SightDetection, IgnoringRaycastsSeesAllAroundAndThroughWalls) {
  testing_support::Harness h;
  SightLook look = Plain();
  // With this set, neither angle nor walls matter and distance alone decides: 5 and 4 units are
  // seen, 6.8 is not.
  look.fovIgnoreRaycast = true;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(look));
  Actor* behind = Character(h.Rt(), Vec3(0, 0, -5));
  Actor* walledOff = Character(h.Rt(), Vec3(4, 0, 0));
  Actor* tooFar = Character(h.Rt(), Vec3(-6.8f, 0, 0));
  Wall(Vec3(2, 1, 0), Vec3(0.3f, 2, 3));
  Wall(Vec3(0, 1, 2), Vec3(8, 2, 0.3f));  // right across the cone
  h.Frame();
  Sight* s = owner->GetSight();
  EXPECT_TRUE(s->IsActorInSight(behind));
  EXPECT_TRUE(s->IsActorInSight(walledOff));
  EXPECT_FALSE(s->IsActorInSight(tooFar));
  // The drawn cone is not clipped either.
  for (const Sight::FOVRaycastInfo& ray : s->RaycastInfo()) EXPECT_FLOAT_EQ(ray.distance, 6);
  // V is 1 at the apex and 0 at full reach; a ray cut short would give something in between.
  for (const engine::Vec2& uv : ConeMesh(*s).UVs()) EXPECT_TRUE(uv.y == 1 || uv.y == 0) << uv.y;
}

TEST(SightCone, CutAlongAWallWithVShowingTheReach) {
  testing_support::Harness h;
  // Facing +x from (1, 0, 1); the wall's near face stands 2 units ahead.
  Actor* owner = Character(h.Rt(), Vec3(1, 0, 1), 90, Watching(Plain()));
  // Centre 3.5 less half the width of 1 puts the near face at x = 3. The wall runs from z = -4 to
  // 6, so even the outermost rays, which land about 1.15 units to either side, strike it.
  Wall(Vec3(3.5f, 1, 1), Vec3(1, 2, 10));
  h.Frame();
  Sight* s = owner->GetSight();
  ASSERT_EQ(s->RaycastCount(), 18);
  const auto& rays = s->RaycastInfo();
  // 18 steps need 19 rays to close both edges; the apex makes 20 vertices, and each step is one
  // triangle.
  ASSERT_EQ(rays.size(), 19u);
  const engine::Mesh& mesh = ConeMesh(*s);
  ASSERT_EQ(mesh.Vertices().size(), 20u);
  ASSERT_EQ(mesh.Triangles().size(), 18u * 3);
  EXPECT_EQ(mesh.Vertices()[0], Vec3(0, Sight::kConeLift, 0));
  EXPECT_EQ(mesh.UVs()[0], engine::Vec2(0.5f, 1));
  for (size_t k = 0; k < rays.size(); ++k) {
    // Steps of 3.33 degrees: k = 0 is -30, k = 9 is 0 and k = 18 is +30.
    const float off = -30 + 60.0f / 18 * static_cast<float>(k);  // from the centre
    EXPECT_NEAR(rays[k].vertexPosition.x, 3, 1e-4f) << k;      // on the wall's face
    // The flat wall is farther along a slanted ray: 2 units in the centre, 2 / cos(30) = 2.31 at
    // the edges.
    EXPECT_NEAR(rays[k].distance, 2 / std::cos(off * engine::math::Deg2Rad), 1e-4f) << k;
    // Local space: forward is +z, so the wall is the plane z = 2.
    EXPECT_NEAR(mesh.Vertices()[k + 1].z, 2, 1e-4f) << k;
    EXPECT_NEAR(mesh.Vertices()[k + 1].y, Sight::kConeLift, 1e-5f) << k;
    // Vertex 0 is the apex, so ray k is vertex k + 1. V falls with distance: 0.667 in the centre,
    // about 0.615 at the edges.
    EXPECT_NEAR(mesh.UVs()[k + 1].y, 1 - rays[k].distance / 6, 1e-5f) << k;
  }
  EXPECT_NEAR(rays[9].distance, 2, 1e-4f);  // the centre ray, square to the wall
  EXPECT_NEAR(mesh.UVs()[10].y, 1 - 2.0f / 6, 1e-5f);
  // Fan order: triangle k is (apex, ray k, ray k + 1).
  EXPECT_EQ(mesh.Triangles()[3 * 5 + 0], 0u);
  // Triangle 5 takes indices 15 to 17, and its rays 5 and 6 are vertices 6 and 7.
  EXPECT_EQ(mesh.Triangles()[3 * 5 + 1], 6u);
  EXPECT_EQ(mesh.Triangles()[3 * 5 + 2], 7u);
}

TEST(SightCone, ActorsDoNotCutTheConeAndTheMeshIsKept) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  Character(h.Rt(), Vec3(0, 0, 2));
  h.Frame();
  Sight* s = owner->GetSight();
  // Kept to compare identity after the turn: a rebuilt mesh would have another address.
  const engine::Mesh* mesh = &ConeMesh(*s);
  for (const Sight::FOVRaycastInfo& ray : s->RaycastInfo()) EXPECT_FLOAT_EQ(ray.distance, 6);
  owner->GetTransform().SetRotation(engine::math::Euler(0, 90, 0));
  h.Frame();
  EXPECT_EQ(&ConeMesh(*s), mesh);  // updated in place
  // In world space the middle ray now points along +x.
  EXPECT_NEAR(s->RaycastInfo()[9].vertexPosition.x, 6, 1e-4f);
  EXPECT_NEAR(s->RaycastInfo()[9].vertexPosition.z, 0, 1e-4f);
}

TEST(SightOwner, ADeadOwnerForgetsQuietlyAndHidesItsConeForGood) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  Actor* target = Character(h.Rt(), Vec3(0, 0, 3));
  Heard heard(*owner->GetSight());
  h.Frames(2);
  ASSERT_TRUE(owner->GetSight()->IsActorInSight(target));
  ASSERT_TRUE(ConeObject(*owner->GetSight()).ActiveSelf());
  owner->Kill();
  // Time enough for a late exit or a returning cone to show up, and neither may.
  h.Frames(3);
  EXPECT_FALSE(owner->GetSight()->IsActorInSight(target));
  EXPECT_EQ(heard.lines, (std::vector<std::string>{"enter 1", "stay 2"}));
  EXPECT_FALSE(ConeObject(*owner->GetSight()).ActiveSelf());
}

TEST(SightOwner, TheAlertHidesEveryConeForGood) {
  testing_support::Harness h;
  engine::Object* game = h.Rt().CreateObject("Game");
  auto* gc = game->AddComponent<Ombrel::GameController>();
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  // The sight has to be given the alarm explicitly, before the alert is started.
  owner->GetSight()->UseAlarm(gc->LevelAlarm());
  h.Frame();
  gc->StartAlert();
  h.Seconds(gc->alertDelayDuration * 0.5f);
  EXPECT_TRUE(ConeObject(*owner->GetSight()).ActiveSelf());  // raised, not yet in force
  // One and a half delays have now passed in total, safely beyond the point where the alert takes
  // force.
  h.Seconds(gc->alertDelayDuration);
  ASSERT_TRUE(gc->IsOnAlert());
  EXPECT_FALSE(ConeObject(*owner->GetSight()).ActiveSelf());
  // Ending the alert does not bring the cone back.
  gc->StopAlert();
  h.Frames(2);
  EXPECT_FALSE(ConeObject(*owner->GetSight()).ActiveSelf());
}

TEST(SightDirections, AnglesAreYawOnTheGroundOptionallyFromTheOwnersFacing) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(3, 0, 3), 90, Watching(Plain()));
  const Sight& s = *owner->GetSight();
  struct Case {
    float angle;
    bool relative;
    Vec3 want;
  };
  // The owner faces 90, which is added for relative angles: -90 gives 0, or +z, and 90 gives 180,
  // or -z. Angles beyond a full turn wrap, so -450 is -90, or -x. The owner's position plays no
  // part.
  const Case cases[] = {{0, false, Vec3(0, 0, 1)},  {90, false, Vec3(1, 0, 0)}, {0, true, Vec3(1, 0, 0)},
                        {-90, true, Vec3(0, 0, 1)}, {90, true, Vec3(0, 0, -1)}, {-450, false, Vec3(-1, 0, 0)}};
  for (const Case& c : cases) {
    const Vec3 d = s.DirectionFromAngle(c.angle, c.relative);
    EXPECT_LT(glm::length(d - c.want), 1e-5f) << c.angle << (c.relative ? " relative" : "");
  }
}

TEST(SightOwner, DestroyingTheSightTakesItsMesh) {
  testing_support::Harness h;
  Actor* owner = Character(h.Rt(), Vec3(0), 0, Watching(Plain()));
  h.Frame();
  Sight* s = owner->GetSight();
  engine::MeshFilter* filter = s->fovMeshFilter.Get();
  // A weak pointer watches the mesh without owning it, so its expiry proves that nobody else held
  // on to it.
  std::weak_ptr<engine::Mesh> mesh = filter->mesh;
  // Destroys the component alone; the actor and the mesh filter live on and can still be asked.
  h.Rt().DestroyImmediate(s);
  EXPECT_EQ(filter->mesh, nullptr);
  EXPECT_TRUE(mesh.expired());
  h.Frame();  // the system no longer runs it
}

}  // namespace
