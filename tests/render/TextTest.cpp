/*
 * Checks text layout and its drawing in the world. Font::Layout is tested on its glyph boxes, and
 * WorldText on the vertices it emits. The first two tests need a system font and skip without one;
 * the last takes the font away through the static search paths.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawEmitter.h"
#include "engine/render/Font.h"
#include "engine/render/WorldText.h"
#include "support/Harness.h"

using namespace engine;

namespace {

TEST(Font, SystemFontLaysOutAlignedLines) {
  auto font = Font::Default();
  if (!font) GTEST_SKIP() << "no system font on this machine";
  std::vector<Font::Glyph> g;
  const Vec2 size = font->Layout("15\nHealth", 1, 0, 1, g);
  // Two glyphs and six; the line break yields none.
  EXPECT_EQ(g.size(), 8u);
  EXPECT_NEAR(size.y, 2, 1e-4f);
  EXPECT_GT(size.x, font->LineWidth("15", 1));
  // Right alignment moves the short first line to the right edge.
  std::vector<Font::Glyph> right;
  font->Layout("15\nHealth", 1, 1, 1, right);
  // Glyph 1 is the "5", the last of the short line, so its right side shows where that line ends.
  EXPECT_NEAR(right[1].max.x, size.x, 0.1f);
  EXPECT_LT(g[1].max.x, size.x * 0.6f);
  // Twice the size, twice the width.
  EXPECT_NEAR(font->LineWidth("Health", 2), 2 * font->LineWidth("Health", 1), 1e-4f);
}

TEST(WorldText, CentredOnItsOriginInTheColourGiven) {
  if (!Font::Default()) GTEST_SKIP() << "no system font on this machine";
  testing_support::Harness h;
  Camera* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  Object* o = h.Rt().CreateObject("Damage");
  o->GetTransform().SetPosition(Vec3(4, 2, 0));
  auto* t = o->AddComponent<WorldText>();
  t->text = "15";
  t->color = Color(1, 0, 0, 0.5f);
  DrawEmitter e;
  t->Emit(e, *cam);
  // Two glyphs of four corners each.
  ASSERT_EQ(e.Vertices().size(), 8u);
  // The bounds start inside out, so the first vertex sets both.
  Vec2 mn(1e9f), mx(-1e9f);
  for (const Vertex& v : e.Vertices()) {
    mn = glm::min(mn, Vec2(v.position)), mx = glm::max(mx, Vec2(v.position));
    EXPECT_EQ(v.color, Vec4(1, 0, 0, 0.5f));
  }
  EXPECT_NEAR((mn.x + mx.x) * 0.5f, 4, 0.05f);
  EXPECT_NEAR((mn.y + mx.y) * 0.5f, 2, 0.15f);
}

TEST(Font, NoFontFoundDrawsNothingAndWarnsOnce) {
  LogCapture log;
  Font::SetSearchPaths({"no/such/font.ttf"});
  testing_support::Harness h;
  Camera* cam = h.Rt().CreateObject("Camera")->AddComponent<Camera>();
  auto* t = h.Rt().CreateObject("Damage")->AddComponent<WorldText>();
  t->text = "15";
  DrawEmitter e;
  t->Emit(e, *cam);
  // The second call shows that the warning is not repeated for each draw.
  t->Emit(e, *cam);
  EXPECT_TRUE(e.Vertices().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "No font found"));
  // The search paths are static and outlive this test, so the missing path is dropped here.
  Font::SetSearchPaths({});
  std::string err;
  EXPECT_EQ(Font::Load("no/such/font.ttf", &err), nullptr);
  EXPECT_FALSE(err.empty());
}

}  // namespace
