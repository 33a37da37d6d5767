/*
 * Paints the game's textures and sprites in code, on first request, and keeps each in a static
 * local of the function that hands it out. Plain textures go through Made, which creates, names
 * and paints them. Most sprites go through Placed, which paints a texture of their own with Made,
 * tries to copy it into the atlas from Pictures, and falls back to that texture when it gets no
 * room. The wall face and the roof are two fixed rectangles of WallAtlas instead. Coordinates are
 * pixels with y growing upwards, and later shapes cover earlier ones, so the order of the paint
 * calls matters.
 */
#include "content/textures/GameTextures.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureBuilder.h"

namespace Ombrel {
using engine::Color;
using engine::Sprite;
using engine::Texture;
using engine::TextureBuilder;
using engine::Vec2;
using engine::Vec4;

namespace {
// `cache` is the caller's own static, and an empty one means the picture was not painted yet.
// After the first call the size, the name and `paint` are ignored. The texture starts as white
// with zero alpha, so whatever `paint` leaves untouched stays clear.
template <typename F>
std::shared_ptr<Texture> Made(std::shared_ptr<Texture>& cache, int w, int h, const char* name, F&& paint) {
  if (!cache) {
    cache = Texture::Create(w, h, Color(1, 1, 1, 0));
    cache->name = name;
    TextureBuilder b(*cache);
    paint(b, *cache);
    b.Done();
  }
  return cache;
}
// Keeps filtering at a border from blending in the opposite edge. The floor tile and the backdrop
// leave this out because they have to repeat.
void Clamp(Texture& t) { t.wrap = Texture::Wrap::Clamp; }

// The small see-through pictures share one texture, so the world's markers,
// bars and effects draw in a few batches, and so do the interface's icons.
// The ones that cover much of the floor (grass, shadows, sight cones) keep
// textures of their own: drawn over each other at different mipmap levels,
// one texture's level would be chosen pixel by pixel over all of them, which
// costs a software rasteriser more than the draw calls saved.
constexpr bool kAlone = true;
// A static local, so the atlas is created by the first picture that needs it and not at program
// start.
engine::TextureAtlas& Pictures() {
  static engine::TextureAtlas atlas(1024, 512, 8, "pictures");
  return atlas;
}
// A picture painted on its own, then copied into the shared texture (kept on
// its own when that is full, or when `alone`).
template <typename F>
std::shared_ptr<Sprite> Placed(std::shared_ptr<Sprite>& cache, int w, int h, const char* name, F&& paint, float ppu,
                               Vec4 border = Vec4(0), bool alone = false) {
  // Returns before painting: a second pass would add the same picture to the atlas again and use
  // up its room.
  if (cache) return cache;
  std::shared_ptr<Texture> own;
  Made(own, w, h, name, std::forward<F>(paint));
  // An empty rectangle stands for "not in the atlas". `alone` produces one without calling Add, so
  // both cases take the same fallback below.
  const Sprite::Rect rect = alone ? Sprite::Rect{} : Pictures().Add(*own);
  if (rect.width > 0)
    cache = std::make_shared<Sprite>(Pictures().GetTexture(), rect, Vec2(0.5f), ppu, border);
  else
    cache = Sprite::Create(own, ppu, border);
  // Made named only the texture. The sprite needs its own name, since in the atlas it shares a
  // texture with others.
  cache->name = name;
  return cache;
}
}  // namespace

// Handed out as a whole texture and not through Placed, because a rectangle inside an atlas cannot
// repeat by texture wrapping.
std::shared_ptr<Texture> GameTextures::FloorTile() {
  static std::shared_ptr<Texture> t;
  return Made(t, 128, 128, "floor tile", [](TextureBuilder& b, Texture&) {
    b.Fill(Color(0.56f, 0.55f, 0.52f, 1));
    // The grain comes before the grout and the light edge, so those stay even in colour.
    b.Grain(0.06f, 16, 7).Grain(0.04f, 4, 11);
    // Grout on two edges; the tile repeats, so every tile gets a full frame.
    const Color grout(0.40f, 0.39f, 0.37f, 1);
    b.Rect(Vec2(0, 0), Vec2(128, 3), grout).Rect(Vec2(0, 0), Vec2(3, 128), grout);
    // A light edge just above the bottom grout (y 3 to 5), mixed at 0.6 so the grain shows through
    // a little.
    b.Rect(Vec2(3, 3), Vec2(128, 5), Color(0.64f, 0.63f, 0.60f, 0.6f));
  });
}

std::shared_ptr<Texture> GameTextures::Backdrop() {
  static std::shared_ptr<Texture> t;
  return Made(t, 128, 128, "backdrop", [](TextureBuilder& b, Texture&) {
    // Large dark paving slabs with a faint joint: the ground outside the
    // level's walls, darker than the floor so the level stands out.
    b.Fill(Color(0.20f, 0.21f, 0.24f, 1));
    b.Grain(0.05f, 16, 5).Grain(0.03f, 4, 9);
    const Color joint(0.15f, 0.16f, 0.19f, 1);
    // Joints on the left and bottom edges only: the neighbouring repeat supplies the other two.
    b.Rect(Vec2(0, 0), Vec2(128, 4), joint).Rect(Vec2(0, 0), Vec2(4, 128), joint);
    // A thinner, fainter joint splits the tile into two slabs, 60 and 62 pixels wide. It starts at
    // y = 4 so it does not cross the bottom joint.
    b.Rect(Vec2(64, 4), Vec2(66, 128), Color(0.17f, 0.18f, 0.21f, 1));
  });
}

namespace {
// Wall faces and roofs share one texture, so a level's walls draw in one
// batch whatever order they sort in: the face at (0, 0, 96, 96), the roof at
// (100, 0, 64, 64), with a gutter between them.
std::shared_ptr<Texture> WallAtlas() {
  static std::shared_ptr<Texture> t;
  // 168 wide is the face (96), a gap of 4, the roof (64) and 4 more on the right. WallFace and
  // Roof repeat these rectangles as numbers, so a change of layout has to be made there too.
  return Made(t, 168, 96, "walls", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Rect(Vec2(0, 0), Vec2(96, 96), Color(0.30f, 0.27f, 0.30f, 1));
    // Brick courses inside a 16-pixel frame.
    for (int row = 0; row < 4; ++row) {
      // Four courses of 16 pixels fill y 16 to 80, which is exactly the part inside the frame.
      const float y0 = 16 + row * 16.0f;
      for (int col = -1; col < 4; ++col) {
        // Odd rows shift by half a brick. Columns start at -1 so that those rows get a cut brick
        // on the left: row 1, column -1 gives x0 = 4, drawn from 16 to 27.
        const float x0 = 16 + col * 24.0f + (row % 2) * 12.0f;
        // One pixel is left free on each side of a brick, which makes joints two pixels wide in
        // the colour of the frame. The max and min cut the bricks off at the frame.
        b.Rect(Vec2(std::max(16.0f, x0 + 1), y0 + 1), Vec2(std::min(80.0f, x0 + 23), y0 + 15),
               Color(0.47f, 0.40f, 0.41f, 1), 2);
      }
    }
    // A lighter cap along the top. It lies inside the 16-pixel top border of WallFace, so it keeps
    // its height when the wall is stretched.
    b.Rect(Vec2(0, 88), Vec2(96, 96), Color(0.55f, 0.50f, 0.52f, 1));
    // Roof.
    b.Rect(Vec2(100, 0), Vec2(164, 64), Color(0.20f, 0.18f, 0.21f, 1));
    // The dark rim is 6 pixels wide, well inside the 12-pixel slicing border of Roof, so
    // stretching does not thicken it.
    b.Rect(Vec2(106, 6), Vec2(158, 58), Color(0.38f, 0.35f, 0.39f, 1), 3);
    // After both pictures, so both get the grain, and before the gutter is filled, so the gutter
    // copies grained pixels.
    b.Grain(0.06f, 8, 3);
    // The gutter takes the colour of the nearest picture's edge, so filtering
    // and the smaller mipmap levels keep both pictures opaque to their edges
    // (walls draw unblended).
    const int rects[2][4] = {{0, 0, 96, 96}, {100, 0, 164, 64}};
    // Visiting order does not matter: colours are read only from pixels inside a picture, and
    // those are never written here.
    for (int y = 0; y < tx.Height(); ++y)
      for (int x = 0; x < tx.Width(); ++x) {
        int best = -1, bestX = 0, bestY = 0, bestD = 1 << 30;
        for (int k = 0; k < 2; ++k) {
          const int* r = rects[k];
          // The nearest pixel of rectangle k. The right and top bounds are exclusive, hence the
          // -1. At x = 98, y = 10 the face offers x = 95 (distance squared 9) and the roof x = 100
          // (4), so the roof's edge is copied.
          const int cx = std::clamp(x, r[0], r[2] - 1), cy = std::clamp(y, r[1], r[3] - 1);
          const int d = (cx - x) * (cx - x) + (cy - y) * (cy - y);
          if (d < bestD) best = k, bestD = d, bestX = cx, bestY = cy;
        }
        // A distance of 0 means the pixel belongs to a picture and must stay as painted.
        if (best >= 0 && bestD > 0) tx.SetPixel(x, y, tx.GetPixel(bestX, bestY));
      }
  });
}
}  // namespace

std::shared_ptr<Sprite> GameTextures::WallFace() {
  static std::shared_ptr<Sprite> s;
  // The 16-pixel borders match the frame around the bricks, so only the bricks stretch. At 55
  // pixels per unit the unstretched face is about 1.75 units wide.
  if (!s) s = std::make_shared<Sprite>(WallAtlas(), Sprite::Rect{0, 0, 96, 96}, Vec2(0.5f), 55, Vec4(16, 16, 16, 16));
  return s;
}

std::shared_ptr<Sprite> GameTextures::Roof() {
  static std::shared_ptr<Sprite> s;
  if (!s) s = std::make_shared<Sprite>(WallAtlas(), Sprite::Rect{100, 0, 64, 64}, Vec2(0.5f), 64, Vec4(12, 12, 12, 12));
  return s;
}

std::shared_ptr<Sprite> GameTextures::Shadow() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 64, 64, "shadow", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    // The larger of the two axis distances gives square outlines instead of round ones. The fade
    // covers the outer 16 of 64 pixels, the same as the slicing border, so the stretched middle
    // stays fully opaque.
    b.Paint([](Vec2 uv) {
      // Opaque in the middle, fading over the outer quarter on every side.
      const float d = std::max(std::abs(uv.x - 0.5f), std::abs(uv.y - 0.5f)) * 2;
      const float a = 1 - engine::math::Clamp01((d - 0.5f) / 0.5f);
      // Smoothstep: the slope is zero at both ends, so no line shows where the fade begins. 0.5
      // stays 0.5, while 0.25 drops to about 0.16.
      return Color(1, 1, 1, a * a * (3 - 2 * a));
    });
  }, 64, Vec4(16, 16, 16, 16), kAlone);
}

std::shared_ptr<Sprite> GameTextures::ViewCone() {
  static std::shared_ptr<Sprite> s;
  // Four pixels are wide enough because the picture does not change along u.
  return Placed(s, 4, 64, "view cone", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Paint([](Vec2 uv) { return Color(1, 1, 1, 1 - uv.y); });
  }, 100);
}

std::shared_ptr<Sprite> GameTextures::SightCone() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 4, 128, "sight cone", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Paint([](Vec2 uv) {
      const float v = uv.y;
      const float fill = 0.45f + 0.35f * v;                            // denser towards the owner
      const float rim = std::exp(-std::pow((v - 0.03f) / 0.018f, 2.0f));  // the edge of the reach
      const float fadeOut = std::min(1.0f, v / 0.01f);                 // soft outer border
      // The sum needs the cap: at v = 0.03 the fill is 0.46 and the rim adds 0.55, slightly over
      // 1. The fade is multiplied in last, so v = 0 is clear whatever the other two give. At v = 1
      // the rim is practically gone and 0.8 remains.
      return Color(1, 1, 1, std::min(1.0f, fill + 0.55f * rim) * fadeOut);
    });
  }, 100, Vec4(0), kAlone);
}

std::shared_ptr<Sprite> GameTextures::DoorSign(bool locked) {
  static std::shared_ptr<Sprite> s[2];
  // Each state has its own cache slot. The name and the painting must depend on the same flag as
  // the index, because a slot is painted only once.
  const int i = locked ? 1 : 0;
  return Placed(s[i], 96, 96, locked ? "door sign locked" : "door sign open", [locked](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    const Color plate = locked ? Color(0.78f, 0.20f, 0.18f, 1) : Color(0.22f, 0.68f, 0.30f, 1);
    b.Disc(Vec2(48, 48), 46, Color(0.1f, 0.1f, 0.12f, 1)).Disc(Vec2(48, 48), 42, plate);
    const Color w(0.97f, 0.97f, 0.95f, 1);
    b.Rect(Vec2(28, 22), Vec2(68, 52), w, 5);  // padlock body
    // Shackle: shut over the body, or swung open to the right.
    const float lift = locked ? 0.0f : 10.0f;
    // Shape fills where the function is negative. The ring covers distances 9.5 to 16.5 from its
    // centre. Below the centre the middle 18 pixels are pushed far outside with 1e3f, which leaves
    // two legs instead of a closed ring.
    b.Shape([lift](Vec2 p) {
      const Vec2 c(48, 54 + lift);
      const float ring = std::abs(glm::length(p - c) - 13) - 3.5f;
      return p.y < c.y ? std::max(ring, std::abs(p.x - 48) < 9 ? 1e3f : ring) : ring;
    }, w);
    // x 57.5 to 64.5 is exactly the width of the ring at its side (48 + 9.5 to 48 + 16.5). The
    // left leg still reaches y = 50, inside the body that ends at 52, so the open shackle hangs on
    // by that side.
    if (!locked) b.Rect(Vec2(57.5f, 50), Vec2(64.5f, 64), plate);  // gap on the right leg
    // The keyhole is painted in the plate's colour after the body, so it looks like a hole through
    // it.
    b.Disc(Vec2(48, 38), 4, plate).Rect(Vec2(46, 28), Vec2(50, 38), plate);
  }, 96);
}

std::shared_ptr<Sprite> GameTextures::MoneySign() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 128, 80, "money sign", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Rect(Vec2(2, 2), Vec2(126, 78), Color(0.13f, 0.38f, 0.2f, 1), 8);
    // The inner plate is 6 pixels smaller on each side, which leaves the darker one visible as a
    // frame.
    b.Rect(Vec2(8, 8), Vec2(120, 72), Color(0.35f, 0.72f, 0.42f, 1), 5);
    b.Ring(Vec2(64, 40), 22, 4, Color(0.13f, 0.38f, 0.2f, 1));
    b.Disc(Vec2(20, 40), 5, Color(0.13f, 0.38f, 0.2f, 1)).Disc(Vec2(108, 40), 5, Color(0.13f, 0.38f, 0.2f, 1));
    b.Segment(Vec2(64, 26), Vec2(64, 54), 2.5f, Color(0.13f, 0.38f, 0.2f, 1));
  }, 128);
}

std::shared_ptr<Sprite> GameTextures::ChestIcon(bool open) {
  static std::shared_ptr<Sprite> s[2];
  const int i = open ? 1 : 0;
  return Placed(s[i], 96, 96, open ? "chest icon open" : "chest icon shut", [open](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    const Color rim(0.08f, 0.07f, 0.08f, 1);
    const Color wood = open ? Color(0.72f, 0.42f, 0.16f, 1) : Color(0.42f, 0.42f, 0.46f, 1);
    const Color band = open ? Color(1, 0.80f, 0.24f, 1) : Color(0.62f, 0.62f, 0.66f, 1);
    if (open) {
      // Painted first so that the lid, the coins and the box all cover it.
      b.Disc(Vec2(48, 54), 40, Color(1, 0.86f, 0.35f, 0.30f));  // the glow of the coins
      b.Rect(Vec2(14, 58), Vec2(82, 84), rim, 8).Rect(Vec2(18, 62), Vec2(78, 80), wood, 6);  // the lid, up
      // The coins come before the box, whose rim reaches up to y = 52 and hides their lower parts,
      // so they seem to lie inside.
      b.Disc(Vec2(36, 54), 8, band).Disc(Vec2(52, 56), 8, band).Disc(Vec2(64, 52), 7, band);  // coins
    } else {
      // The shut lid reaches down to y = 46 and the box, painted later, up to 52. The overlap
      // leaves no gap between them.
      b.Rect(Vec2(10, 46), Vec2(86, 70), rim, 10).Rect(Vec2(14, 50), Vec2(82, 66), wood, 8);  // the lid, shut
    }
    b.Rect(Vec2(10, 12), Vec2(86, 52), rim, 6).Rect(Vec2(14, 16), Vec2(82, 48), wood, 4);  // the box
    b.Rect(Vec2(14, 30), Vec2(82, 36), band);
    b.Rect(Vec2(41, 22), Vec2(55, 42), rim, 3).Rect(Vec2(44, 25), Vec2(52, 39), band, 2);  // the clasp
  }, 96);
}

std::shared_ptr<Sprite> GameTextures::ListIcon() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 96, 96, "list icon", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    const Color w(1, 1, 1, 1);
    for (int row = 0; row < 3; ++row) {
      // Rows at y = 24, 48 and 72, evenly spread over the 96 pixels.
      const float y = 24 + 24.0f * static_cast<float>(row);
      b.Disc(Vec2(20, y), 7, w).Rect(Vec2(34, y - 5), Vec2(82, y + 5), w, 5);
    }
  }, 96);
}

std::shared_ptr<Sprite> GameTextures::Coin() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 64, 64, "coin", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Disc(Vec2(32, 32), 30, Color(0.62f, 0.42f, 0.08f, 1));
    b.Disc(Vec2(32, 32), 26, Color(0.98f, 0.78f, 0.22f, 1));
    b.Ring(Vec2(32, 32), 18, 3, Color(0.80f, 0.56f, 0.12f, 1));
    // The highlight sits up and to the left of the centre, partly see-through.
    b.Disc(Vec2(24, 41), 5, Color(1, 0.96f, 0.75f, 0.8f));
  }, 128);
}

std::shared_ptr<Sprite> GameTextures::AlarmedIcon() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 64, 96, "alarmed", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Rect(Vec2(6, 20), Vec2(58, 92), Color(0.1f, 0.05f, 0.05f, 1), 16);
    b.Rect(Vec2(10, 24), Vec2(54, 88), Color(0.93f, 0.18f, 0.16f, 1), 13);
    // The largest of three edge distances is negative only inside all three edges: a triangle with
    // its tip at y = 4, about 10 pixels to each side at y = 26. It runs over the bubble's dark
    // bottom edge (y 20 to 24), so the tail joins the red without a line between.
    b.Shape([](Vec2 p) {  // bubble tail
      return std::max({-(p.y - 4), p.y - 26, std::abs(p.x - 32) - (p.y - 4) * 0.45f});
    }, Color(0.93f, 0.18f, 0.16f, 1));
    b.Segment(Vec2(32, 50), Vec2(32, 78), 5, Color(1, 1, 1, 1)).Disc(Vec2(32, 36), 5.5f, Color(1, 1, 1, 1));
  }, 100);
}

std::shared_ptr<Sprite> GameTextures::IndicatorRing(int style) {
  static std::shared_ptr<Sprite> s[2];
  // Any style other than 1 falls back to slot 0, so an unknown value cannot index outside the
  // array.
  const int i = style == 1 ? 1 : 0;
  return Placed(s[i], 128, 128, i ? "indicator player" : "indicator", [i](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    const Color c = i ? Color(0.35f, 0.95f, 0.45f, 1) : Color(1, 0.28f, 0.22f, 1);
    b.Ring(Vec2(64), 54, 9, c);
    // The same radius again but wider and faint, which leaves a soft halo on both sides of the
    // ring.
    b.Ring(Vec2(64), 54, 14, Color(c.r, c.g, c.b, 0.25f));
  }, 128);
}

std::shared_ptr<Sprite> GameTextures::BarBack() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 32, 16, "bar back", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    // The corner radius of 5 fits in the 6-pixel slicing border, so the corners keep their shape
    // at any bar length.
    b.Rect(Vec2(0), Vec2(32, 16), Color(0.05f, 0.05f, 0.07f, 0.85f), 5);
  }, 100, Vec4(6, 6, 6, 6));
}

std::shared_ptr<Sprite> GameTextures::BarFill(int style) {
  static std::shared_ptr<Sprite> s[2];
  const int i = style == 1 ? 1 : 0;
  return Placed(s[i], 32, 16, i ? "bar fill player" : "bar fill", [i](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    const Color c = i ? Color(0.30f, 0.86f, 0.36f, 1) : Color(0.92f, 0.24f, 0.2f, 1);
    b.Rect(Vec2(0), Vec2(32, 16), c, 4);
    b.Rect(Vec2(3, 9), Vec2(29, 13), Color(1, 1, 1, 0.35f), 2);
  }, 100, Vec4(6, 6, 6, 6));
}

std::shared_ptr<Sprite> GameTextures::GaugeDisc() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 128, 128, "gauge", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Ring(Vec2(64), 53, 18, Color(1, 1, 1, 1));
  }, 100);
}

std::shared_ptr<Sprite> GameTextures::SoftDot() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 64, 64, "soft dot", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Paint([](Vec2 uv) {
      // 0 at the centre and 1 at the middle of each side. The clamp keeps the corners, which lie
      // further out, at 1 and therefore clear.
      const float d = engine::math::Clamp01(glm::length(uv - Vec2(0.5f)) * 2);
      const float a = (1 - d) * (1 - d);
      return Color(1, 1, 1, a);
    });
  }, 64);
}

std::shared_ptr<Sprite> GameTextures::Sparkle() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 64, 64, "sparkle", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Paint([](Vec2 uv) {
      const Vec2 p = glm::abs(uv - Vec2(0.5f)) * 2.0f;
      // The square roots pull the outline in towards the centre between the axes, which makes the
      // four points. At p = (0.25, 0) the star is 0.5, but at (0.25, 0.25) it is already 0.
      const float star = std::max(0.0f, 1 - (std::sqrt(p.x) + std::sqrt(p.y)));
      // A round core out to a third of the half width, so the middle does not look pinched.
      const float core = std::max(0.0f, 1 - glm::length(p) * 3);
      return Color(1, 1, 1, engine::math::Clamp01(star * 2.2f + core));
    });
  }, 100);
}

std::shared_ptr<Sprite> GameTextures::Grass() {
  static std::shared_ptr<Sprite> s;
  // 128 pixels with a 16-pixel fringe on every side that fades out; the
  // pattern repeats every 96 pixels, so the middle tiles seamlessly and the
  // fringe continues it.
  constexpr float kSize = 128, kPeriod = 96, kFringe = 16;
  return Placed(s, 128, 128, "grass", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    struct Blade {
      Vec2 root, tip;
      float shade;
    };
    // Static, so the Paint function below can read the blades without capturing them.
    static Blade blades[150];
    // A fixed seed gives the same grass on every run. It must not be zero: the shifts and xors
    // below would then return zero for ever.
    uint32_t h = 2166136261u;
    auto next = [&h] {
      h ^= h << 13, h ^= h >> 17, h ^= h << 5;
      // The low 24 bits divided by 2^24 give a value from 0 up to but not including 1, and a float
      // holds 24 bits exactly.
      return static_cast<float>(h & 0xffffff) / 16777216.0f;
    };
    for (Blade& bl : blades) {
      bl.root = Vec2(next(), next()) * kPeriod;
      // A lean of up to 0.55 radians to either side of upright, and a length from 7 to just under
      // 16 pixels. Every draw moves the sequence on, so an extra call to next() here changes all
      // the blades after it.
      const float lean = (next() - 0.5f) * 1.1f, len = 7 + next() * 9;
      bl.tip = bl.root + Vec2(std::sin(lean), std::cos(lean)) * len;
      bl.shade = next();
    }
    b.Paint([](Vec2 uv) {
      const Vec2 px = uv * kSize;
      // Two whole waves across the period and one up it, so the ground colour meets itself at the
      // seams.
      const float wave = std::sin(px.x / kPeriod * 2 * engine::math::Pi * 2) * std::sin(px.y / kPeriod * 2 * engine::math::Pi);
      Color c(0.17f + 0.03f * wave, 0.34f + 0.05f * wave, 0.12f, 1);
      // Runs through all the blades without stopping at a hit, so later ones lie over earlier
      // ones.
      for (const Blade& bl : blades) {
        Vec2 p = px - bl.root;
        // An offset of 90 becomes -6. This brings each axis within 48 pixels of the root. A blade
        // with its width reaches less than 18, so no other copy can touch the pixel; much longer
        // blades would break that.
        p -= glm::round(p / kPeriod) * kPeriod;  // the nearest copy on the repeating pattern
        const Vec2 d = bl.tip - bl.root;
        // The place along the blade, 0 at the root and 1 at the tip. A blade is at least 7 pixels
        // long, so the divisor cannot be zero.
        const float k = engine::math::Clamp01(glm::dot(p, d) / glm::dot(d, d));
        const float dist = glm::length(p - d * k);
        const float width = 1.5f * (1 - k) + 0.35f;
        if (dist < width) {
          // Brighter towards the tip, with a small variation per blade. The most it reaches is
          // 1.4, which keeps the green at 0.87.
          const float light = 0.7f + 0.55f * k + 0.3f * (bl.shade - 0.5f);
          c = Color(0.3f * light, 0.62f * light, 0.22f * light, 1);
        }
      }
      // The fringe: ragged, fading towards the edge.
      const float edge = std::min(std::min(px.x, kSize - px.x), std::min(px.y, kSize - px.y));
      // Between 4.8 and 12.8 pixels, always less than the fringe of 16, so the repeating middle
      // stays fully opaque. This wave does not fit the period and must not reach into it.
      const float ragged = kFringe * (0.55f + 0.25f * std::sin(px.x * 0.41f + px.y * 0.23f));
      c.a = engine::math::Clamp01(edge / ragged);
      return c;
    });
  }, kSize, Vec4(kFringe, kFringe, kFringe, kFringe), kAlone);
}

std::shared_ptr<Sprite> GameTextures::LightRay() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 32, 128, "light ray", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Paint([](Vec2 uv) {
      // 1 on the centre line and 0 at both sides; squaring it below narrows the bright part.
      const float across = 1 - std::abs(uv.x - 0.5f) * 2;
      return Color(1, 1, 1, across * across * (1 - uv.y));
    });
  }, 32);
}

std::shared_ptr<Sprite> GameTextures::LaserBeam() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 4, 64, "laser beam", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Paint([](Vec2 uv) {
      const float x = std::abs(uv.y - 0.5f) * 2;  // 0 on the centre line, 1 at the edges
      // Narrow: at x = 0.14 it is down to about 0.37, and halfway to the edge practically nothing
      // is left, so only the glow (0.19 there) shows.
      const float core = std::exp(-std::pow(x / 0.14f, 2.0f));
      const float glow = 0.75f * (1 - x) * (1 - x);
      const Color red(1.0f, 0.12f, 0.1f, 1), hot(1.0f, 0.92f, 0.9f, 1);
      Color c = red;
      // Moves from red to nearly white by the strength of the core; alpha is set separately below.
      c.r += (hot.r - red.r) * core, c.g += (hot.g - red.g) * core, c.b += (hot.b - red.b) * core;
      // On the centre line core and glow add up to 1.75, so the sum is capped.
      c.a = std::min(1.0f, core + glow);
      return c;
    });
  }, 100);
}

std::shared_ptr<Sprite> GameTextures::Panel() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 48, 48, "panel", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    // One pixel of clear margin and a radius of 14 make 15, within the slicing border of 16, so
    // the corners are not stretched.
    b.Rect(Vec2(1), Vec2(47), Color(1, 1, 1, 1), 14);
  }, 100, Vec4(16, 16, 16, 16));
}

std::shared_ptr<Sprite> GameTextures::Arrow() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 96, 96, "arrow", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    // Draws the whole arrow enlarged by `grow` pixels. The dark one has to come first, so that the
    // gold one leaves only its rim visible.
    auto arrow = [&b](float grow, const Color& c) {
      b.Shape([grow](Vec2 p) {  // the head: apex at the top
        return std::max({-(p.y - (44 - grow)), p.y - (88 + grow), std::abs(p.x - 48) - (88 + grow - p.y) * 0.95f});
      }, c);
      // The shaft ends at y = 50 for both sizes, above the head's lower edge at 44, so the two
      // parts overlap without a seam.
      b.Rect(Vec2(36 - grow, 10 - grow), Vec2(60 + grow, 50), c, 4);
    };
    arrow(6, Color(0.10f, 0.08f, 0.05f, 0.9f));
    arrow(0, Color(1, 0.84f, 0.25f, 1));
  }, 96);
}

std::shared_ptr<Sprite> GameTextures::DragRing() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 128, 128, "drag ring", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    // The dark ring is wider than the white one painted over it, which sets the white off against
    // a light ground.
    b.Ring(Vec2(64), 58, 10, Color(0, 0, 0, 0.25f));
    b.Ring(Vec2(64), 58, 5, Color(1, 1, 1, 0.9f));
    b.Disc(Vec2(64), 8, Color(1, 1, 1, 0.6f));
  }, 128);
}

std::shared_ptr<Sprite> GameTextures::DragKnob() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 64, 64, "drag knob", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Disc(Vec2(32), 30, Color(0, 0, 0, 0.25f));
    b.Disc(Vec2(32), 25, Color(1, 1, 1, 0.85f));
  }, 64);
}

std::shared_ptr<Sprite> GameTextures::KillCue() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 96, 96, "kill cue", [](TextureBuilder& b, Texture& tx) {
    Clamp(tx);
    b.Disc(Vec2(48), 46, Color(0.12f, 0.02f, 0.02f, 0.9f));
    b.Disc(Vec2(48), 41, Color(0.80f, 0.12f, 0.10f, 1));
    const Color white(1, 1, 1, 1);
    b.Shape([](Vec2 p) {  // the blade, pointing up
      // Tapers to a point at y = 82 and is 8.4 pixels to each side at y = 40. The guard reaches up
      // to 41 and covers the blunt end.
      return std::max({-(p.y - 40), p.y - 82, std::abs(p.x - 48) - (82 - p.y) * 0.2f});
    }, white);
    b.Rect(Vec2(32, 34), Vec2(64, 41), white, 3);  // the guard
    b.Rect(Vec2(44, 16), Vec2(52, 34), white, 3);  // the grip
  }, 96);
}

std::shared_ptr<Sprite> GameTextures::White() {
  static std::shared_ptr<Sprite> s;
  if (s) return s;
  // The block has a static of its own, apart from `s`, because Placed caches the full 16 pixels
  // while callers get the small cut-out.
  static std::shared_ptr<Sprite> block;
  Placed(block, 16, 16, "white", [](TextureBuilder& b, Texture&) { b.Fill(Color(1, 1, 1, 1)); }, 100);
  // Two pixels in the middle of a white block: sampled at any size, and at
  // the smaller levels, nothing but white.
  const Sprite::Rect r = block->PixelRect();
  // 7 + 2 + 7 makes up the 16 pixels of the block, so white surrounds the cut-out equally. A
  // change of the block's size needs new offsets here.
  s = std::make_shared<Sprite>(block->GetTexture(), Sprite::Rect{r.x + 7, r.y + 7, 2, 2}, Vec2(0.5f), 100);
  s->name = "white";
  return s;
}

std::shared_ptr<Sprite> GameTextures::Gear() {
  static std::shared_ptr<Sprite> s;
  return Placed(s, 128, 128, "gear", [](TextureBuilder& b, Texture&) {
    const Vec2 c(64, 64);
    b.Shape([c](Vec2 p) {
      const Vec2 d = p - c;
      const float r = std::sqrt(d.x * d.x + d.y * d.y);
      float gear = r - 40;
      for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        const Vec2 dir(std::cos(a), std::sin(a));
        // The smaller distance joins two shapes. Each tooth is a rounded bar that starts at 36,
        // inside the body of radius 40, and ends at 52 + 9 = 61, still within the 64 pixels
        // available.
        gear = std::min(gear, TextureBuilder::SegmentDistance(p, c + dir * 36.0f, c + dir * 52.0f) - 9);
      }
      // The larger distance cuts away: at r = 10 it is 7, outside the shape, and at r = 30 it is
      // negative, inside.
      return std::max(gear, 17 - r);  // the hole
    }, Color(1, 1, 1, 1));
  }, 128);
}

}  // namespace Ombrel
