#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vey {

// The level catalogue: a data asset naming a group of level files and how
// many there are. Chapters are chained through `next` (no cycles); indexes
// count from the chapter an operation is called on, starting at 0.
//
// A level file lives in the read-only data folder at
//   Levels/<levelType>/<levelPrefix><level><variant><levelPostfix>
// and holds the binary level format.
class Chapter {
 public:
  std::string name;  // the asset's name, used in messages
  std::string levelType;
  std::string levelPrefix = "level_";
  std::string levelPostfix = ".txt";
  int32_t levelCount = 0;
  std::shared_ptr<Chapter> next;

  int64_t LevelCount() const { return levelCount; }
  int64_t LevelCountFromAllChapters() const;
  int32_t ChapterCount() const;

  // The bytes of a level file: the variant's file when it exists, else the
  // base file. Throws engine::FileNotFoundError when the base file is missing.
  std::vector<uint8_t> GetLevel(int64_t level, std::string_view variant = {}) const;
  // The file GetLevel would read (for messages and tools).
  std::filesystem::path LevelFilePath(int64_t level, std::string_view variant = {}) const;
  // The navigation data made ahead for a level (engine::NavWorld::Baked),
  // beside its base file: "<base path>.nav".
  std::filesystem::path NavigationDataPath(int64_t level) const;

  const Chapter* GetChapter(int32_t chapterIndex) const;
  int32_t FindChapterIndex(const Chapter* chapter) const;
  std::vector<const Chapter*> GetAllChapters() const;
  int64_t GetTotalLevelsBeforeChapter(int32_t chapterIndex) const;

  // A chain of chapters from an asset file: a JSON object with "chapters",
  // an array of objects with the fields above ("name", "levelType",
  // "levelPrefix", "levelPostfix", "levelCount"), chained in array order.
  // Throws std::runtime_error naming the file and the reason.
  static std::shared_ptr<Chapter> LoadChain(const std::filesystem::path& file);

 private:
  // Where a level's base and variant files are; the one place that knows how
  // the read-only data folder is reached.
  std::filesystem::path BasePath(int64_t level) const;
};

}  // namespace Vey
