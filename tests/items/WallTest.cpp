/*
 * Builds walls from their templates with JSON payloads and checks what follows from the one
 * setting they are given, the length. The first tests go from payload to record, then to the
 * collider, face, roof and shadow sized from it, and back out through Serialize. Others put the
 * same boxes in the way of a walking body and of rays, and the last sends a small level through
 * one stage and into a second. Horizontal walls drop the sign of the length while vertical ones
 * keep it, so the two kinds have separate expectations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ItemsFixture.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayHit.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Ground.h"
#include "items/WallHorizontal.h"
#include "items/WallVertical.h"
#include "stage/PayloadError.h"

using engine::Vec2;
using engine::Vec3;
using Ombrel::Items::WallHorizontal;
using Ombrel::Items::WallVertical;
using namespace items_test;

namespace {

class WallTest : public ItemsFixture {};

TEST_F(WallTest, HorizontalWallTakesItsLengthFromThePayload) {
  struct Case {
    // The written text can differ from the payload: the sign is gone, an absent size comes out as
    // 1, and the unknown key "colour" is dropped rather than refused.
    const char* payload;
    int size;
    const char* written;
  };
  const Case cases[] = {
      {R"({"size":1})", 1, R"({"size":1})"},
      {R"({"size":3})", 3, R"({"size":3})"},
      {R"({"size":-3})", 3, R"({"size":3})"},  // taken as its absolute value
      {R"({})", 1, R"({"size":1})"},
      {"", 1, R"({"size":1})"},
      {R"({"size":6,"colour":"red"})", 6, R"({"size":6})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    auto* w = Spawn<WallHorizontal>("WallHorizontal", c.payload);
    // A failed ASSERT ends the whole test, not just this case, so the remaining payloads are not
    // tried after a null wall.
    ASSERT_NE(w, nullptr);
    const float L = static_cast<float>(c.size);
    EXPECT_EQ(w->data.size, c.size);
    EXPECT_EQ(w->Serialize(), c.written);
    EXPECT_NEAR(w->spriteRendererSizeY, 1.7467532f, 1e-4f) << "face height from its sprite";
    EXPECT_NEAR(w->boxCollider->Size().x, L, 1e-5f);
    EXPECT_EQ(w->spriteRenderer->Size(), Vec2(L, w->spriteRendererSizeY));
    // The shadow is wider than the wall by the same projection at every length, while its height
    // stays that of the face. For size 3 it is the projection plus 3 wide and sits at x 0.085 * 2
    // = 0.17.
    EXPECT_NEAR(w->spriteRendererShadow->Size().x, w->shadowProjectionSize + L, 1e-5f);
    EXPECT_NEAR(w->spriteRendererShadow->Size().y, w->spriteRendererSizeY, 1e-5f);
    // Size 1 keeps the shadow at x 0; each further unit shifts it by 0.085.
    EXPECT_NEAR(w->spriteRendererShadow->GetTransform().LocalPosition().x, 0.085f * (L - 1), 1e-5f);
    h.Frame();  // initializing again before the first frame changes nothing
    EXPECT_EQ(w->spriteRenderer->Size(), Vec2(L, w->spriteRendererSizeY));
    EXPECT_NEAR(w->boxCollider->Size().x, L, 1e-5f);
  }
}

// A wall longer than a level may hold is refused (the level then fails to
// load with the reason), the most negative size too, whose absolute value
// does not fit the record's integer; walls up to the limit stand.
TEST_F(WallTest, WallsLongerThanALevelMayHoldAreRefused) {
  for (const char* name : {"WallHorizontal", "WallVertical"}) {
    SCOPED_TRACE(name);
    // The limit counts in both directions: a vertical wall keeps its sign, yet the large negative
    // size has to be refused there too. 501 is the first length past the limit.
    for (const char* payload : {R"({"size":-2147483648})", R"({"size":2147483647})", R"({"size":501})"}) {
      SCOPED_TRACE(payload);
      // Caught by hand instead of with EXPECT_THROW because the message matters as well: it must
      // name the wall length, so that some other failure while spawning does not pass for the
      // refusal.
      try {
        Spawn<Plexa::Item>(name, payload);
        ADD_FAILURE() << "a wall past the limit was built";
      } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("wall length"), std::string::npos) << e.what();
      }
    }
    // The limit itself is allowed, which together with 501 above pins it from both sides.
    EXPECT_NE(Spawn<Plexa::Item>(name, R"({"size":500})"), nullptr);
  }
}

TEST_F(WallTest, VerticalWallScalesItsLengthForThePitch) {
  struct Case {
    const char* payload;
    int size;
  };
  // Size 0 is a valid vertical wall: D is 0, so the roof has no length and the box keeps only its
  // fixed depth of 1.75.
  const Case cases[] = {{R"({"size":2})", 2}, {R"({})", 1}, {R"({"size":5})", 5}, {R"({"size":0})", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    auto* w = Spawn<WallVertical>("WallVertical", c.payload);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->data.size, c.size);
    EXPECT_EQ(w->Serialize(), "{\"size\":" + std::to_string(c.size) + "}");
    // The depth of one unit of length; 1 / sin(50 degrees) is 1.3054, which fits the pitch named
    // below.
    EXPECT_NEAR(w->zUnit, 1.3054f, 1e-3f);
    // Taken from the wall's own zUnit, so the tight tolerances below are not spoilt by the
    // rounding of 1.3054. For size 5, D is about 6.527 and the box about 8.277 deep with its
    // centre at z 4.139. A centre at half the depth is what puts the near side at z 0.
    const float D = w->zUnit * c.size;
    const Vec3 size = w->boxCollider->Size();
    EXPECT_NEAR(size.z, D + 1.75f, 1e-4f);
    EXPECT_NEAR(w->boxCollider->Center().z, (D + 1.75f) * 0.5f, 1e-4f) << "starts at the front face";
    EXPECT_NEAR(size.x, w->spriteRendererFrontSizeX, 1e-5f) << "as wide as the front face";
    EXPECT_NEAR(w->spriteRendererRoof->Size().y, D, 1e-4f);
    EXPECT_NEAR(w->spriteRendererRoof->Size().x, w->spriteRendererFrontSizeX, 1e-5f);
    EXPECT_NEAR(w->spriteRendererShadow->Size().y, D + 0.635858f, 1e-4f);
  }
  // Size 2 under the 50 degree pitch: about 2 x 1.3054 + 1.75 deep.
  auto* two = Spawn<WallVertical>("WallVertical", R"({"size":2})");
  // The loop derives its expectations from zUnit, so these plain numbers check the result
  // independently of it.
  EXPECT_NEAR(two->boxCollider->Size().z, 4.36f, 0.005f);
  EXPECT_NEAR(two->boxCollider->Center().z, 2.18f, 0.003f);
}

TEST_F(WallTest, VerticalWallPutsItsRoofOnTheTiltedFrontFacesTopEdge) {
  auto* w = Spawn<WallVertical>("WallVertical", R"({"size":3})");
  const engine::Transform& front = w->spriteRendererFront->GetTransform();
  // Turning the upright edge (0, h, 0) by t about x gives (0, h * cos t, h * sin t), so a tilt
  // between 0 and 90 degrees moves the top towards +z and keeps it above the foot.
  const float tilt = engine::math::EulerAngles(front.LocalRotation()).x;
  ASSERT_GT(tilt, 0.0f);
  ASSERT_LT(tilt, 90.0f) << "leans back, away from the camera";
  const float hgt = w->spriteRendererFront->Size().y;
  EXPECT_NEAR(hgt, 1.7467532f, 1e-4f);
  EXPECT_NEAR(w->spriteRendererFrontSizeY, hgt, 1e-5f);
  EXPECT_NEAR(w->boxColliderOffsetZ, 0.851266f, 1e-4f);
  // The roof sits where the front face's top edge is in the wall's space.
  const Vec3 topEdge = front.LocalPosition() + front.LocalRotation() * Vec3(0, hgt, 0);
  const Vec3 roof = w->spriteRendererRoof->GetTransform().LocalPosition();
  EXPECT_NEAR(roof.y, topEdge.y, 1e-4f);
  EXPECT_NEAR(roof.z, topEdge.z, 1e-4f);
  // The collider offset and the roof share one z; changing how either is worked out without the
  // other would open a gap between face and roof.
  EXPECT_NEAR(roof.z, w->boxColliderOffsetZ, 1e-5f);
  // The front face turns towards the camera: its facing side points up and back to -z.
  const Vec3 facing = front.LocalRotation() * Vec3(0, 0, -1);
  // The turned vector is (0, sin t, -cos t), so the two bounds keep the face clear of both upright
  // and flat, with t roughly between 12 and 78 degrees.
  EXPECT_GT(facing.y, 0.2f);
  EXPECT_LT(facing.z, -0.2f);
}

TEST_F(WallTest, VerticalWallKeepsTheSignOfItsSize) {
  auto* w = Spawn<WallVertical>("WallVertical", R"({"size":-1})");
  EXPECT_EQ(w->data.size, -1);
  EXPECT_EQ(w->Serialize(), R"({"size":-1})");
  // The negative length is subtracted from the fixed depth: 1.75 - 1.3054 leaves a box about 0.445
  // deep.
  EXPECT_NEAR(w->boxCollider->Size().z, 1.75f - w->zUnit, 1e-4f);
  EXPECT_EQ(w->spriteRendererRoof->Size().y, 0.0f) << "a negative length draws no roof";
}

TEST_F(WallTest, BadPayloadsThrowAndLeaveTheWallAsItWas) {
  auto* h1 = Spawn<WallHorizontal>("WallHorizontal", R"({"size":4})");
  auto* v1 = Spawn<WallVertical>("WallVertical", R"({"size":4})");
  // In turn: a string where a number belongs, an object that is never closed, and a number too
  // large for a 32-bit integer.
  for (const char* bad : {R"({"size":"four"})", R"({"size":4)", R"({"size":1.5e10})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(h1->Deserialize(bad), Plexa::PayloadError);
    EXPECT_THROW(v1->Deserialize(bad), Plexa::PayloadError);
    EXPECT_EQ(h1->data.size, 4);
    EXPECT_EQ(v1->data.size, 4);
    // The built shape must hold as well as the record, so a refused payload may not resize
    // anything before it throws.
    EXPECT_NEAR(h1->boxCollider->Size().x, 4, 1e-5f);
  }
}

// The blocking tests stand the walker on a plain floor slab.
engine::Object* FloorSlab() {
  engine::Object* o = engine::Object::Create("Floor");
  // Centred half a unit down with a height of 1, so its top is at y 0, where the walkers start.
  o->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
  o->AddComponent<engine::BoxCollider>()->SetSize(Vec3(40, 1, 40));
  return o;
}

TEST_F(WallTest, WallsStopBodiesWalkingIntoThem) {
  struct Case {
    const char* name;
    const char* templ;
    const char* payload;
    Vec3 start, velocity;
    int axis;     // 0 = x, 2 = z
    // The wall's near face moved out by the walker's radius: -0.5 - 0.4 = -0.9 at the front of a
    // horizontal wall, -1.5 - 0.4 = -1.9 at the end of one of length 3.
    float stop;   // the walker's rest position on that axis
  };
  // A horizontal wall at the origin spans z -0.5..0.5 and x -L/2..L/2; a
  // vertical one spans x -0.5..0.5 and z 0..D + 1.75. The walker's radius is 0.4.
  const Case cases[] = {
      {"horizontal, from the front", "WallHorizontal", R"({"size":3})", Vec3(0, 0, -4), Vec3(0, 0, 4), 2, -0.9f},
      {"horizontal of size -3 like 3", "WallHorizontal", R"({"size":-3})", Vec3(1.2f, 0, -4), Vec3(0, 0, 4), 2,
       -0.9f},
      {"horizontal, along its length", "WallHorizontal", R"({"size":3})", Vec3(-5, 0, 0), Vec3(4, 0, 0), 0, -1.9f},
      {"vertical, from the side", "WallVertical", R"({"size":2})", Vec3(-4, 0, 2), Vec3(4, 0, 0), 0, -0.9f},
      {"vertical, from the front", "WallVertical", R"({"size":2})", Vec3(0, 0, -4), Vec3(0, 0, 4), 2, -0.4f},
      {"vertical, from behind", "WallVertical", R"({"size":2})", Vec3(0, 0, 8), Vec3(0, 0, -4), 2,
       2 * kZUnit + 1.75f + 0.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a world of its own, so no wall or walker from an earlier case can get in the
    // way.
    testing_support::Harness local;
    Ombrel::RegisterItemTemplates();
    stage = local.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    FloorSlab();
    stage->SpawnItem(c.templ, "", Vec3(0), engine::Quat(1, 0, 0, 0), Vec3(1), c.payload, instantiate);
    engine::Object* walker = WalkingBody(c.start, c.velocity);
    // At 4 units a second this is time for 12 units, while the longest way to a wall here is under
    // 4; a walker that is not stopped ends far outside the tolerance.
    local.Seconds(3);
    const Vec3 p = walker->GetTransform().Position();
    EXPECT_NEAR(p[c.axis], c.stop, 0.08f);
  }
}

TEST_F(WallTest, WallsBlockSight) {
  Spawn<WallHorizontal>("WallHorizontal", R"({"size":3})", Vec3(0, 0, 5));
  // Standing at x 5 with size 2, this box ends at z 2 * 1.3054 + 1.75 = 4.36, so z 4.6 is just
  // past its far end. The horizontal wall reaches x 1.5, short of the ray at x 2.
  Spawn<WallVertical>("WallVertical", R"({"size":2})", Vec3(5, 0, 0));
  h.Frame();
  struct Case {
    const char* name;
    Vec3 from, to;
    bool blocked;
  };
  const Case cases[] = {
      {"through the horizontal wall", Vec3(0, 1.5f, 0), Vec3(0, 1.5f, 10), true},
      {"past the horizontal wall's end", Vec3(2, 1.5f, 0), Vec3(2, 1.5f, 10), false},
      {"through the vertical wall", Vec3(0, 1.5f, 2), Vec3(10, 1.5f, 2), true},
      {"past the vertical wall's far end", Vec3(0, 1.5f, 4.6f), Vec3(10, 1.5f, 4.6f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two points must differ, since a zero vector cannot be normalized. The distance passed
    // below ends the ray at `to`, so nothing beyond it counts as blocking.
    engine::Ray ray{c.from, glm::normalize(c.to - c.from)};
    engine::RayHit hit;
    const bool blocked = engine::Physics::Raycast(ray, &hit, glm::distance(c.from, c.to));
    EXPECT_EQ(blocked, c.blocked);
  }
}

}  // namespace

namespace {

TEST_F(WallTest, LevelGeometryWrittenAsALevelReadsBackTheSame) {
  Spawn<Ombrel::Items::Ground>("Ground", R"({"size":{"x":12,"y":20}})", Vec3(-6, 0, -6));
  // Written as 4, because the sign is already lost when this payload is read; the second stage
  // therefore never sees -4.
  Spawn<WallHorizontal>("WallHorizontal", R"({"size":-4})", Vec3(1, 0, 2));
  Spawn<WallVertical>("WallVertical", R"({"size":2})", Vec3(-3, 0, 1));
  const std::vector<uint8_t> bytes = stage->Serialize();

  auto* again = h.Rt().CreateObject("Stage again")->AddComponent<Plexa::Stage>();
  again->Deserialize(bytes, instantiate);
  const auto& children = again->GetTransform().Children();
  ASSERT_EQ(children.size(), 3u);
  // Children come back in the order they were spawned, which the fixed indices rely on.
  auto* ground = children[0]->GameObject().GetComponent<Ombrel::Items::Ground>();
  auto* horizontal = children[1]->GameObject().GetComponent<WallHorizontal>();
  auto* vertical = children[2]->GameObject().GetComponent<WallVertical>();
  ASSERT_TRUE(ground && horizontal && vertical);
  EXPECT_EQ(ground->data.size, Vec2(12, 20));
  EXPECT_EQ(horizontal->data.size, 4);
  EXPECT_NEAR(horizontal->boxCollider->Size().x, 4, 1e-5f);
  EXPECT_EQ(vertical->data.size, 2);
  EXPECT_NEAR(vertical->boxCollider->Size().z, 2 * kZUnit + 1.75f, 1e-4f);
  EXPECT_EQ(children[1]->LocalPosition(), Vec3(1, 0, 2));
  // Comparing the bytes also covers what the checks above leave out, such as rotations, scales and
  // ids.
  EXPECT_EQ(again->Serialize(), bytes);
}

}  // namespace
