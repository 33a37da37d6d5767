// Level previews and the contact sheet, drawn through the game's renderer in
// an offscreen GL context.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "actors/Actor.h"
#include "actors/Waypoints.h"
#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/storage/Storage.h"
#include "game/GameController.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "templates/ActorTemplates.h"
#include "templates/ContactSheet.h"
#include "templates/GameTemplates.h"
#include "templates/LevelPreview.h"
#include "templates/SightTemplates.h"

using Ombrel::LevelPreview;

namespace {

// A 6 by 8 floor from (0, 0) to (6, 8): grass in its lower left, a wall
// across its upper part, the player lower right and a patrol route on the left.
constexpr const char* kLevel = R"({"levelType": "main", "items": [
  {"template": "Ground", "position": [0, 0, 0], "payload": {"size": {"x": 6, "y": 8}}},
  {"template": "Grass", "position": [1.2, 0, 1.5], "payload": {"size": {"x": 2, "y": 2}}},
  {"template": "WallHorizontal", "position": [3, 0, 6], "payload": {"size": 2}},
  {"template": "Player", "id": "player", "position": [4.5, 0, 1.5]},
  {"template": "Waypoints", "id": "route", "payload": {
    "points": [{"x": 0.8, "y": 0, "z": 3.5}, {"x": 0.8, "y": 0, "z": 5.5}, {"x": 2.2, "y": 0, "z": 5.5}],
    "waitDuration": [0, 0, 0], "rotationInDegree": [0, 0, 0]}}
]})";

std::vector<uint8_t> Compile(const char* source, const std::function<void()>& moreTemplates = {}) {
  engine::Runtime scratch;
  Ombrel::RegisterGameTemplates();
  if (moreTemplates) moreTemplates();
  auto* stage = scratch.CreateObject("scratch")->AddComponent<Plexa::Stage>();
  return Plexa::LevelSource::Compile(source, "test level", *stage, Plexa::ItemInstantiator::Func());
}

class LevelPreviewTest : public ::testing::Test {
 protected:
  engine::Window window;
  void SetUp() override {
    engine::Log::SetStderr(false);
    std::string error;
    ASSERT_TRUE(window.Create(1024, 1024, "test", /*offscreen=*/true, &error)) << error;
  }
  void TearDown() override { engine::Log::SetStderr(true); }
};

struct Rgb {
  int r, g, b;
};
Rgb At(const LevelPreview::Picture& pic, float x, float z, int dx = 0, int dy = 0) {
  const float ppu = pic.width / (pic.max.x - pic.min.x);
  const int px = std::clamp(static_cast<int>((x - pic.min.x) * ppu) + dx, 0, pic.width - 1);
  const int row = std::clamp(static_cast<int>((pic.max.y - z) * ppu) + dy, 0, pic.height - 1);
  const uint8_t* p = &pic.rgba[(static_cast<size_t>(row) * pic.width + px) * 4];
  return {p[0], p[1], p[2]};
}
// Whether a pixel within `r` pixels of a world point passes `test`.
template <class F>
bool Near(const LevelPreview::Picture& pic, float x, float z, int r, F test) {
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx)
      if (test(At(pic, x, z, dx, dy))) return true;
  return false;
}

TEST_F(LevelPreviewTest, DrawsTheLevelFromAboveFittedToItsExtent) {
  const auto level = Compile(kLevel);
  LevelPreview::Options options;
  options.pixelsPerUnit = 20;
  options.margin = 0.5f;
  const LevelPreview::Picture pic = LevelPreview::Render(level, "test level", window, options);
  // The floor's 6 by 8 and the margin: nothing else reaches beyond it (the
  // wall's face leans back less than the margin).
  EXPECT_NEAR(pic.width, 7 * 20, 2);
  EXPECT_NEAR(pic.height, 9 * 20, 22);
  EXPECT_NEAR(pic.min.x, -0.5f, 0.1f);
  EXPECT_NEAR(pic.max.x, 6.5f, 0.1f);
  EXPECT_NEAR(pic.min.y, -0.5f, 0.1f);
  ASSERT_EQ(pic.rgba.size(), static_cast<size_t>(pic.width) * pic.height * 4);

  const Rgb floor = At(pic, 4.5f, 4.0f), margin = At(pic, -0.3f, 4.0f);
  EXPECT_GT(floor.r + floor.g + floor.b, 3 * 120) << "the light floor";
  EXPECT_LT(margin.r + margin.g + margin.b, 3 * 50) << "the dark background";
  const Rgb grass = At(pic, 1.2f, 1.5f);
  EXPECT_GT(grass.g, grass.r + 20);
  EXPECT_GT(grass.g, grass.b + 20);
  // The route's legs (a thin line) and nothing like it on the open floor.
  auto cyan = [](Rgb c) { return c.b > c.r + 40 && c.g > c.r + 40; };
  EXPECT_TRUE(Near(pic, 0.8f, 4.5f, 3, cyan));
  EXPECT_TRUE(Near(pic, 1.5f, 5.5f, 3, cyan));
  EXPECT_FALSE(Near(pic, 4.5f, 4.0f, 3, cyan));
  // The player and the wall are drawn where they stand, unlike the floor.
  for (const auto& [x, z] : {std::pair{4.5f, 1.5f}, std::pair{3.0f, 6.5f}}) {
    const Rgb c = At(pic, x, z);
    EXPECT_GT(std::abs(c.r - floor.r) + std::abs(c.g - floor.g) + std::abs(c.b - floor.b), 40) << x << ", " << z;
  }
  EXPECT_FALSE(Ombrel::Items::Waypoints::showRoutes);  // put back
}

TEST_F(LevelPreviewTest, TheLargestSideIsHeldAndBadLevelsAreRefused) {
  const auto level = Compile(kLevel);
  LevelPreview::Options options;
  options.pixelsPerUnit = 400;
  options.maxWidth = 1000;
  options.maxHeight = 90;
  const auto pic = LevelPreview::Render(level, "test level", window, options);
  EXPECT_LE(pic.height, 90);
  EXPECT_GE(pic.height, 88);
  EXPECT_NEAR(static_cast<float>(pic.width) / pic.height, 7.0f / 9.0f, 0.05f);

  const std::vector<uint8_t> garbage = {5, 'N', 'o', 'p', 'e', '!', 1};
  try {
    LevelPreview::Render(garbage, "broken.txt", window);
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("broken.txt: ", 0), 0u) << e.what();
  }
  // A picture larger than the window cannot be read back whole.
  options.maxWidth = options.maxHeight = 4096;
  options.pixelsPerUnit = 300;
  EXPECT_THROW(LevelPreview::Render(level, "test level", window, options), std::runtime_error);
}

// A watcher with a guard's view cone, a template of this test only: the
// preview draws whatever the templates draw, cones included. Passive, like a
// camera, so the player beside it leaves it be.
void RegisterWatcher() {
  engine::Resources::Register("Items/PreviewTestWatcher", [](engine::Object& root) {
    root.AddComponent<Plexa::Item>();
    Ombrel::AddCharacterBody(root, 0.35f, 1.7f);
    Ombrel::AddSight(root, Ombrel::SightLook::MeleeGuard());
    root.AddComponent<Ombrel::Items::Actor>()->isPassive = true;
  });
}

TEST_F(LevelPreviewTest, ViewConesAreDrawnOnTheFloorAsInPlay) {
  std::string source = kLevel;
  const auto plain = LevelPreview::Render(Compile(kLevel), "plain", window);
  source.insert(source.rfind(']'), R"(, {"template": "PreviewTestWatcher", "position": [4.5, 0, 2.5], "rotation": 0})");
  LevelPreview::Options withWatcher;
  withWatcher.registerTemplates = RegisterWatcher;
  const auto watched = LevelPreview::Render(Compile(source.c_str(), RegisterWatcher), "watched", window, withWatcher);
  ASSERT_EQ(watched.width, plain.width);
  ASSERT_EQ(watched.height, plain.height);
  // Ahead of the watcher (+z) the floor is tinted by its cone; behind it and
  // far to its side it is as before.
  auto differ = [&](float x, float z) {
    const Rgb a = At(plain, x, z), b = At(watched, x, z);
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
  };
  EXPECT_GT(differ(4.5f, 4.5f), 30);
  EXPECT_LT(differ(4.5f, 0.3f), 6);
  EXPECT_LT(differ(0.5f, 4.5f), 6);
}

LevelPreview::Picture Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  LevelPreview::Picture p;
  p.width = w, p.height = h;
  for (int i = 0; i < w * h; ++i) p.rgba.insert(p.rgba.end(), {r, g, b, 255});
  return p;
}

TEST_F(LevelPreviewTest, TheContactSheetLaysThePicturesOutInLabelledCells) {
  Ombrel::ContactSheet::Layout layout;
  layout.columns = 2;
  layout.cellWidth = 100, layout.cellHeight = 160, layout.labelHeight = 30, layout.gap = 10;
  // A picture larger than its cell shrinks to fit; the top half of the
  // second one is green, so its rows must come out the right way up.
  auto split = Solid(50, 80, 0, 0, 255);
  for (int i = 0; i < 50 * 40; ++i) split.rgba[i * 4 + 1] = 255, split.rgba[i * 4 + 2] = 0;
  const std::vector<Ombrel::ContactSheet::Entry> entries = {
      {"red", Solid(200, 320, 255, 0, 0)}, {"split", split}, {"third", Solid(60, 60, 255, 255, 255)}};
  const auto sheet = Ombrel::ContactSheet::Compose(entries, layout, window);
  EXPECT_EQ(sheet.width, 10 + 2 * 110);
  EXPECT_EQ(sheet.height, 10 + 2 * 200);
  auto at = [&](int x, int y) {
    const uint8_t* p = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4];
    return Rgb{p[0], p[1], p[2]};
  };
  const Rgb red = at(60, 90), green = at(170, 120), blue = at(170, 160), white = at(60, 330);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.g, 40);
  EXPECT_GT(green.g, 200);
  EXPECT_LT(green.b, 40);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.g, 40);
  EXPECT_GT(white.r + white.g + white.b, 700);
  // The red one fills its cell; the third sits at the bottom of its cell.
  const Rgb aboveThird = at(60, 250);
  EXPECT_LT(aboveThird.r, 80);
  // Labels: light text pixels in the strip under the first row.
  int lit = 0;
  for (int x = 10; x < 110; ++x)
    for (int y = 172; y < 198; ++y) lit += at(x, y).r > 150;
  EXPECT_GT(lit, 20);
}

TEST(LevelToolTest, PreviewAndSheetWritePictures) {
  const auto dir = std::filesystem::temp_directory_path() / ("levelc_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const auto level = Compile(kLevel);
  ASSERT_TRUE(engine::Storage::WriteAllBytes(dir / "level_1.txt", level.data(), level.size()));
  ASSERT_TRUE(engine::Storage::WriteAllBytes(dir / "level_2.txt", level.data(), level.size()));
  auto run = [&](const std::string& args) {
    const std::string cmd = "'" LEVELC_PROGRAM "' " + args + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  auto picture = [&](const char* name) {
    const auto bytes = engine::Storage::ReadAllBytes(dir / name);
    return bytes ? engine::Texture::FromImage(*bytes) : nullptr;
  };
  const std::string d = dir.string();
  EXPECT_EQ(run("preview '" + d + "/level_1.txt' '" + d + "/one.png' 10"), 0);
  const auto one = picture("one.png");
  ASSERT_TRUE(one);
  EXPECT_NEAR(one->Width(), 70, 2);
  EXPECT_EQ(run("sheet '" + d + "/sheet.png' '" + d + "/level_1.txt' '" + d + "/level_2.txt'"), 0);
  const auto sheet = picture("sheet.png");
  ASSERT_TRUE(sheet);
  EXPECT_GT(sheet->Width(), 2 * 100);
  EXPECT_NE(run("preview '" + d + "/missing.txt' '" + d + "/none.png'"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "none.png"));
  std::filesystem::remove_all(dir);
}

}  // namespace
