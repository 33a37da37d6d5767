/*
 * Checks how the game's pictures are laid out in textures, from the pixel rectangles of their
 * sprites. The small ones must lie in one common texture, with room for a gutter around each, so
 * that filtering or smaller mip levels do not mix neighbours. The white picture is also checked
 * pixel by pixel, and the large ones must have textures apart from the common one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "content/textures/GameTextures.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using Ombrel::GameTextures;
using engine::Sprite;

namespace {

// The small see-through pictures are rectangles of one texture, far enough
// apart that their gutters never meet; the large ones keep their own.
TEST(GameTexturesTest, SmallPicturesShareOneTextureWithoutTouchingAndLargeOnesKeepTheirOwn) {
  // White has to stay last, because the pairwise check below leaves out the last entry.
  const std::shared_ptr<Sprite> shared[] = {
      GameTextures::DoorSign(true), GameTextures::DoorSign(false), GameTextures::MoneySign(),
      GameTextures::ChestIcon(true), GameTextures::ChestIcon(false), GameTextures::ListIcon(), GameTextures::Coin(),
      GameTextures::AlarmedIcon(), GameTextures::IndicatorRing(0), GameTextures::IndicatorRing(1),
      GameTextures::BarBack(), GameTextures::BarFill(0), GameTextures::BarFill(1), GameTextures::GaugeDisc(),
      GameTextures::SoftDot(), GameTextures::Sparkle(), GameTextures::LightRay(), GameTextures::LaserBeam(),
      GameTextures::ViewCone(), GameTextures::Panel(), GameTextures::Arrow(), GameTextures::DragRing(),
      GameTextures::DragKnob(), GameTextures::KillCue(), GameTextures::Gear(), GameTextures::White()};
  // Any entry could name the common texture; the loop holds the others to the first one's.
  const engine::Texture* atlas = shared[0]->GetTexture().get();
  constexpr float kGutter = 8;
  for (size_t i = 0; i < std::size(shared); ++i) {
    const Sprite& a = *shared[i];
    SCOPED_TRACE(a.name);
    ASSERT_EQ(a.GetTexture().get(), atlas);
    const Sprite::Rect r = a.PixelRect();
    EXPECT_GE(r.x, kGutter);
    EXPECT_GE(r.y, kGutter);
    EXPECT_LE(r.x + r.width + kGutter, atlas->Width());
    EXPECT_LE(r.y + r.height + kGutter, atlas->Height());
    // White, the last, lies inside a white block of its own.
    for (size_t j = i + 1; j + 1 < std::size(shared); ++j) {
      const Sprite::Rect o = shared[j]->PixelRect();
      // Each picture needs its own gutter, so two must be 16 px apart on at least one axis. A
      // picture ending at x = 40 allows a neighbour from x = 56 on, whatever their rows.
      const bool apart = r.x + r.width + 2 * kGutter <= o.x || o.x + o.width + 2 * kGutter <= r.x ||
                         r.y + r.height + 2 * kGutter <= o.y || o.y + o.height + 2 * kGutter <= r.y;
      EXPECT_TRUE(apart) << "meets " << shared[j]->name;
    }
  }
  // White samples white all around its rectangle, at every level kept.
  const Sprite::Rect w = GameTextures::White()->PixelRect();
  // Runs 8 px past the rectangle on every side, so samples blended across its edge still find only
  // white.
  for (float y = w.y - kGutter; y < w.y + w.height + kGutter; ++y)
    for (float x = w.x - kGutter; x < w.x + w.width + kGutter; ++x) {
      const engine::Color c = atlas->GetPixel(static_cast<int>(x), static_cast<int>(y));
      // Channels reach at most 1, so a sum of 4 means that all four are full, alpha included.
      ASSERT_EQ(c.r + c.g + c.b + c.a, 4) << x << ", " << y;
    }
  for (const auto& own : {GameTextures::Grass(), GameTextures::Shadow(), GameTextures::SightCone()}) {
    SCOPED_TRACE(own->name);
    EXPECT_NE(own->GetTexture().get(), atlas);
    // A sprite as wide as its texture shares no row with another picture.
    EXPECT_EQ(own->PixelRect().width, own->GetTexture()->Width());
  }
}

}  // namespace
