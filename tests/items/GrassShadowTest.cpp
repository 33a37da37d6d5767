/*
 * Exercises how grass and shadow sprites get their size and colour. Grass is spawned by template
 * name through the fixture's stage, and its renderer is read both before and after a frame is
 * stepped. Shadows are tested twice: built by hand on a bare harness for the choice of sprite, and
 * spawned as a stage item for the patch size. The tint arrives with the first frame, so the shadow
 * checks must step one before reading the black colour.
 */
#include <gtest/gtest.h>

#include "ItemsFixture.h"
#include "actors/Global.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Grass.h"
#include "items/Shadow.h"

namespace items_test {
namespace {

using Ombrel::Items::Grass;

using GrassTest = ItemsFixture;

TEST_F(GrassTest, DrawnSizeIsThePayloadTimesTheSpritesNaturalSize) {
  struct Case {
    const char* payload;
    Vec2 multiples;
  };
  const Case cases[] = {
      {"{}", Vec2(0, 0)},                              // no size: nothing drawn
      {R"({"size": {"x": 1.5, "y": 1}})", Vec2(1.5f, 1)},
      {R"({"size": {"x": 3, "y": 2}})", Vec2(3, 2)},
      {R"({"size": {"y": 4}})", Vec2(0, 4)},
  };
  // An axis left out of the payload counts as 0, so {"y": 4} gives no width and four natural
  // heights.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payload);
    Grass* grass = Spawn<Grass>("Grass", c.payload);
    ASSERT_NE(grass, nullptr);
    engine::SpriteRenderer* r = grass->spriteRenderer.Get();
    ASSERT_NE(r, nullptr);
    const Vec2 natural = r->GetSprite()->NaturalSize();
    // With a zero natural width the expected widths would be 0 too, and the comparisons would pass
    // whatever the multiples.
    EXPECT_GT(natural.x, 0);
    EXPECT_EQ(r->Size(), natural * c.multiples) << "at spawn";
    h.Frame();
    EXPECT_EQ(r->Size(), natural * c.multiples) << "after the first frame";
  }
}

TEST_F(GrassTest, EditsResizeAndAResetIsOneNaturalSize) {
  Grass* grass = Spawn<Grass>("Grass", R"({"size": {"x": 2, "y": 2}})");
  h.Frame();
  engine::SpriteRenderer* r = grass->spriteRenderer.Get();
  const Vec2 natural = r->GetSprite()->NaturalSize();
  grass->data.size = Vec2(0.5f, 3);
  // No frame is stepped after the edit, so the resize has to happen inside this call.
  grass->OnDataUpdatedInEditor();
  EXPECT_EQ(r->Size(), natural * Vec2(0.5f, 3));
  // Resets to 1 x 1, unlike an empty payload, which gives 0 x 0, and resizes the sprite without a
  // further call.
  grass->Reset();
  EXPECT_EQ(grass->data.size, Vec2(1, 1));
  EXPECT_EQ(r->Size(), natural);
  EXPECT_EQ(grass->Serialize(), R"({"size":{"x":1,"y":1}})");
}

TEST_F(GrassTest, ABadPayloadIsRefused) {
  EXPECT_ANY_THROW(Spawn<Grass>("Grass", R"({"size": 3})"));
}

TEST(ShadowTest, TintsItsSpriteBlackAtTheShadowAlphaWhenTheLevelRuns) {
  testing_support::Harness h;
  struct Case {
    const char* name;
    bool ownSprite;  // the sprite on the same object, else one named in shadowSprite
  };
  for (const Case c : {Case{"sprite beside it", true}, Case{"sprite set on the template", false}}) {
    SCOPED_TRACE(c.name);
    engine::Object* o = h.Rt().CreateObject("Prop");
    engine::Object* other = h.Rt().CreateObject("Elsewhere");
    auto* beside = o->AddComponent<engine::SpriteRenderer>();
    auto* named = other->AddComponent<engine::SpriteRenderer>();
    beside->color = named->color = engine::Color(1, 1, 1, 1);
    auto* shadow = o->AddComponent<Ombrel::Shadow>();
    // When the field is left unset, the shadow has to find the renderer on its own object. When it
    // is set, it wins over the renderer beside it.
    if (!c.ownSprite) shadow->shadowSprite = named;
    engine::SpriteRenderer* tinted = c.ownSprite ? beside : named;
    engine::SpriteRenderer* untouched = c.ownSprite ? named : beside;
    EXPECT_EQ(tinted->color, engine::Color(1, 1, 1, 1)) << "before its first frame";
    h.Frame();
    EXPECT_EQ(tinted->color, engine::Color(0, 0, 0, Ombrel::Global::ShadowAlpha));
    // Pins the number itself, since the check above would follow any change to the constant.
    EXPECT_FLOAT_EQ(tinted->color.a, 0.31372f);
    EXPECT_EQ(untouched->color, engine::Color(1, 1, 1, 1));
  }
}

TEST_F(GrassTest, AShadowPatchIsSizedByTheRecordsScale) {
  // Calls the stage directly because Spawn passes a scale of 1 on each axis.
  Plexa::Item* patch =
      stage->SpawnItem("Shadow", "", Vec3(1, 0, 2), engine::Quat(1, 0, 0, 0), Vec3(3, 1, 2), "", instantiate);
  ASSERT_NE(patch, nullptr);
  h.Frame();
  auto* r = patch->GameObject().GetComponentInChildren<engine::SpriteRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->color, engine::Color(0, 0, 0, Ombrel::Global::ShadowAlpha));
  // The sprite's corners on the floor.
  const Vec2 half = r->Size() * 0.5f;
  // The sprite is flat in its local xy plane; the transform lays it on the floor, so its width
  // runs along world x (3) and its height along z (2).
  const Vec3 a = r->GetTransform().TransformPoint(Vec3(-half.x, -half.y, 0));
  const Vec3 b = r->GetTransform().TransformPoint(Vec3(half.x, half.y, 0));
  EXPECT_NEAR(std::abs(b.x - a.x), 3, 1e-3f);
  EXPECT_NEAR(std::abs(b.z - a.z), 2, 1e-3f);
  EXPECT_NEAR((a.x + b.x) * 0.5f, 1, 1e-3f);
  EXPECT_NEAR((a.z + b.z) * 0.5f, 2, 1e-3f);
  // The patch lies just above the record's y of 0, so it is not coplanar with a floor at that
  // height.
  EXPECT_NEAR(a.y, 0.01f, 1e-3f);
}

}  // namespace
}  // namespace items_test
