/*
 * Draws palette icons from simple shapes and hands them out as sprites. A request looks its name
 * up in a shared map; on a miss a clear texture is made, Paint draws the branch whose name matches
 * exactly, and a sprite is put round the result. Names without a branch end in Initials. Shapes go
 * down in call order, so cones, plates and dark rims come before what must cover them.
 */
#include "editor/TemplateIcons.h"

#include <cctype>
#include <cmath>
#include <map>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureBuilder.h"

namespace Ombrel::Editor {
namespace {

using engine::Color;
using engine::TextureBuilder;
using engine::Vec2;

// The drawings below use fixed coordinates made for 64, so changing this alone would not scale
// them.
constexpr int kSide = 64;
const Color kInk(0.10f, 0.10f, 0.12f, 1);

// A person seen from above: body, head and a facing notch.
void Person(TextureBuilder& b, Vec2 at, const Color& body) {
  // The ink disc of 13 under a body of 11 leaves a dark rim 2 wide; the head sits 4 towards +y,
  // the way Cone opens.
  b.Disc(at, 13, kInk).Disc(at, 11, body).Disc(at + Vec2(0, 4), 6, Color(0.95f, 0.82f, 0.68f, 1));
}

// A view cone opening upwards from `at`.
void Cone(TextureBuilder& b, Vec2 at, float reach, float halfAngleDeg, const Color& c) {
  const float half = halfAngleDeg * 3.14159265f / 180;
  b.Shape(
      [=](Vec2 p) {
        const Vec2 d = p - at;
        const float r = std::sqrt(d.x * d.x + d.y * d.y);
        // With x given first, the angle is measured from +y: 0 along the cone's axis, equal and
        // opposite on its two sides.
        const float a = std::atan2(d.x, d.y);
        // Negative inside, positive outside. With reach 38 and half angle 32 degrees (0.559), a
        // point 20 straight up gives max(-18, -11.2), inside; one 20 away at 45 degrees gives
        // max(-18, 4.5), outside. The minimum of 1 keeps the angle term from vanishing at the tip.
        return std::max(r - reach, (std::fabs(a) - half) * std::max(r, 1.0f));
      },
      c);
}

void Initials(TextureBuilder& b, const std::string& name) {
  // Bars for each capital letter, enough to tell new types apart.
  b.Rect(Vec2(6, 6), Vec2(58, 58), Color(0.45f, 0.47f, 0.55f, 1), 10);
  // Bars start at x = 16, 30 and 44; a fourth would start at 58, the plate's edge.
  int capitals = 0;
  // The cast is needed because isupper is undefined for a negative char.
  for (char c : name)
    if (std::isupper(static_cast<unsigned char>(c)) && capitals < 3) {
      const float x = 16 + capitals * 14.0f;
      b.Rect(Vec2(x, 18), Vec2(x + 8, 46), Color(0.95f, 0.95f, 0.97f, 1), 3);
      ++capitals;
    }
  if (capitals == 0) b.Disc(Vec2(32, 32), 10, Color(0.95f, 0.95f, 0.97f, 1));
}

void Paint(TextureBuilder& b, const std::string& n) {
  const Color floor(0.55f, 0.50f, 0.42f, 1), wall(0.78f, 0.76f, 0.72f, 1), wallTop(0.40f, 0.39f, 0.42f, 1);
  if (n == "Ground") {
    b.Rect(Vec2(6, 6), Vec2(58, 58), floor, 4);
    // Joints at 19, 32 and 45 cut the 52-wide slab into four tiles of 13.
    for (int i = 1; i < 4; ++i) {
      b.Segment(Vec2(6 + i * 13.0f, 6), Vec2(6 + i * 13.0f, 58), 0.8f, Color(0.35f, 0.31f, 0.26f, 1));
      b.Segment(Vec2(6, 6 + i * 13.0f), Vec2(58, 6 + i * 13.0f), 0.8f, Color(0.35f, 0.31f, 0.26f, 1));
    }
  } else if (n == "WallHorizontal") {
    b.Rect(Vec2(4, 22), Vec2(60, 42), wall, 3).Rect(Vec2(4, 36), Vec2(60, 42), wallTop, 2);
  } else if (n == "WallVertical") {
    b.Rect(Vec2(22, 4), Vec2(42, 60), wall, 3).Rect(Vec2(22, 4), Vec2(28, 60), wallTop, 2);
  } else if (n == "Grass") {
    for (int i = 0; i < 7; ++i) {
      // Odd blades lean 4 right, even ones 3 left, and tips cycle through 40, 46 and 52: blade 4
      // runs from x = 38 to 35, up to 46.
      const float x = 10 + i * 7.0f;
      b.Segment(Vec2(x, 14), Vec2(x + ((i % 2) ? 4.0f : -3.0f), 40 + (i % 3) * 6.0f), 2.2f,
                Color(0.30f, 0.62f, 0.26f, 1));
    }
  } else if (n == "Shadow") {
    // Dividing y by 0.6 flattens the circle into an ellipse reaching 24 sideways and 14.4 up and
    // down.
    b.Shape([](Vec2 p) { return glm::length((p - Vec2(32, 32)) / Vec2(1, 0.6f)) - 24; }, Color(0, 0, 0, 0.55f));
  } else if (n == "Chest") {
    b.Rect(Vec2(12, 14), Vec2(52, 40), Color(0.62f, 0.38f, 0.16f, 1), 4)
        .Rect(Vec2(10, 38), Vec2(54, 50), Color(0.74f, 0.47f, 0.20f, 1), 5)
        .Rect(Vec2(29, 30), Vec2(35, 42), Color(0.98f, 0.82f, 0.26f, 1), 1);
  } else if (n == "Door") {
    b.Rect(Vec2(8, 8), Vec2(56, 56), wall, 4)
        .Rect(Vec2(18, 8), Vec2(46, 46), Color(0.36f, 0.24f, 0.14f, 1), 10)
        .Disc(Vec2(40, 26), 2.5f, Color(0.98f, 0.82f, 0.26f, 1));
  } else if (n == "Player" || n == "PlayerSpawn") {
    if (n == "PlayerSpawn") b.Ring(Vec2(32, 32), 24, 3, Color(0.35f, 0.85f, 0.45f, 1));
    Person(b, Vec2(32, 30), Color(0.22f, 0.62f, 0.95f, 1));
  } else if (n == "GuardMelee" || n == "GuardRange") {
    Cone(b, Vec2(32, 24), 38, 32, Color(1.0f, 0.86f, 0.25f, 0.45f));
    Person(b, Vec2(32, 22), Color(0.82f, 0.20f, 0.18f, 1));
    if (n == "GuardRange") b.Segment(Vec2(40, 22), Vec2(40, 40), 2, kInk);
    else b.Segment(Vec2(42, 18), Vec2(50, 34), 2, Color(0.8f, 0.8f, 0.85f, 1));
  } else if (n == "Dog" || n == "Dog2") {
    Cone(b, Vec2(32, 26), 34, 36, Color(1.0f, 0.86f, 0.25f, 0.45f));
    b.Shape([](Vec2 p) { return glm::length((p - Vec2(32, 22)) / Vec2(0.55f, 1)) - 9; }, Color(0.46f, 0.30f, 0.18f, 1))
        .Disc(Vec2(32, 34), 6, Color(0.52f, 0.35f, 0.22f, 1));
    if (n == "Dog2") b.Disc(Vec2(50, 12), 6, kInk).Rect(Vec2(48.5f, 8), Vec2(51.5f, 16), Color(1, 1, 1, 1));
  } else if (n == "SurveillanceCamera") {
    Cone(b, Vec2(32, 14), 46, 26, Color(1.0f, 0.30f, 0.25f, 0.40f));
    b.Rect(Vec2(10, 6), Vec2(54, 12), wall, 2).Rect(Vec2(24, 10), Vec2(40, 26), Color(0.25f, 0.27f, 0.32f, 1), 3)
        .Disc(Vec2(32, 24), 4, Color(0.6f, 0.8f, 1, 1));
  } else if (n == "Laser" || n == "LaserTriple") {
    const int beams = n == "Laser" ? 1 : 3;
    for (int i = 0; i < beams; ++i) {
      const float y = beams == 1 ? 32 : 20 + i * 12.0f;
      b.Segment(Vec2(14, y), Vec2(58, y), 1.6f, Color(1, 0.15f, 0.15f, 1)).Rect(Vec2(4, y - 4), Vec2(14, y + 4), wallTop, 2);
    }
  } else if (n == "Waypoints") {
    const Vec2 p[3] = {Vec2(12, 14), Vec2(50, 22), Vec2(26, 50)};
    // The modulo joins the last point back to the first.
    for (int i = 0; i < 3; ++i) b.Segment(p[i], p[(i + 1) % 3], 1.5f, Color(0.35f, 0.85f, 1, 1));
    for (const Vec2& q : p) b.Disc(q, 5, Color(0.35f, 0.85f, 1, 1)).Disc(q, 2, kInk);
  } else if (n == "Item") {
    b.Ring(Vec2(32, 32), 20, 3, Color(0.85f, 0.85f, 0.9f, 1)).Disc(Vec2(32, 32), 4, Color(0.85f, 0.85f, 0.9f, 1));
  } else {
    Initials(b, n);
  }
}

}  // namespace

std::shared_ptr<engine::Sprite> TemplateIcons::For(const std::string& templateName) {
  static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
  // A miss adds an empty entry, and map references stay valid as it grows. If painting throws, the
  // entry is still empty and the next call tries again.
  auto& s = cache[templateName];
  if (!s) {
    auto texture = engine::Texture::Create(kSide, kSide, Color(0, 0, 0, 0));
    TextureBuilder b(*texture);
    Paint(b, templateName);
    b.Done();
    s = engine::Sprite::Create(texture, kSide);
    s->name = "icon_" + templateName;
  }
  return s;
}

}  // namespace Ombrel::Editor
