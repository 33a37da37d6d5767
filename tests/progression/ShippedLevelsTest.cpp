#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/storage/Storage.h"
#include "progression/Chapter.h"
#include "support/Harness.h"

namespace {

// The chapter asset the build ships names exactly the levels the build
// compiled, and every one of them reads: a count that missed a level source,
// counted one that did not compile, or a compiled level left over from a
// removed source fails here.
TEST(ShippedLevels, TheChapterCountsTheCompiledLevels) {
  testing_support::Harness h;
  const std::filesystem::path data = engine::Storage::DataFolder();
  auto chapter = Vey::Chapter::LoadChain(data / "Chapters" / "main.json");
  ASSERT_NE(chapter, nullptr);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(data / "Levels" / "main")) {
    const std::string name = entry.path().filename().string();
    files += name.rfind("level_", 0) == 0 && entry.path().extension() == ".txt";
  }
  EXPECT_EQ(chapter->LevelCountFromAllChapters(), files);
  for (int64_t level = 1; level <= chapter->LevelCountFromAllChapters(); ++level)
    EXPECT_FALSE(chapter->GetLevel(level).empty()) << "level " << level;
}

}  // namespace
