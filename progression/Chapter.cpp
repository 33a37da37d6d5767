/*
 * Walks a linked chain of chapters and turns a level number into a file path and its bytes.
 * LoadChain builds the chain from a JSON asset, and each chapter then owns the one after it.
 * Counting and summing over the chain follow `next` until it is null, so a cycle would keep them
 * from ending. GetLevel reads the path that LevelFilePath picks, which in turn starts from
 * BasePath.
 */
#include "progression/Chapter.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/JsonReader.h"

namespace Vey {

int64_t Chapter::LevelCountFromAllChapters() const {
  int64_t sum = 0;
  // Adds in 64 bits, so the 32-bit counts of several chapters can't overflow the sum.
  for (const Chapter* c = this; c; c = c->next.get()) sum += c->levelCount;
  return sum;
}

int32_t Chapter::ChapterCount() const {
  int32_t n = 0;
  for (const Chapter* c = this; c; c = c->next.get()) ++n;
  return n;
}

std::filesystem::path Chapter::BasePath(int64_t level) const {
  return engine::Storage::DataFolder() / "Levels" / levelType / (levelPrefix + std::to_string(level));
}

std::filesystem::path Chapter::LevelFilePath(int64_t level, std::string_view variant) const {
  const std::filesystem::path base = BasePath(level);
  std::filesystem::path basePath = base;
  // `+=` extends the file name itself, where `/` would start a new path component. With the
  // default prefix and postfix, level 7 and variant "_hard" try level_7_hard.txt and fall back to
  // level_7.txt.
  basePath += levelPostfix;
  if (variant.empty()) return basePath;
  std::filesystem::path variantPath = base;
  variantPath += std::string(variant) + levelPostfix;
  // The base path is returned without a check that it exists, so a missing base file only shows
  // when GetLevel reads it.
  return engine::Storage::Exists(variantPath) ? variantPath : basePath;
}

std::filesystem::path Chapter::NavigationDataPath(int64_t level) const {
  std::filesystem::path p = BasePath(level);
  p += ".nav";
  return p;
}

std::vector<uint8_t> Chapter::GetLevel(int64_t level, std::string_view variant) const {
  // Desktop: a plain folder. A platform whose data folder sits inside the
  // application package fetches the variant path and then the base path here.
  return engine::Storage::ReadAllBytesOrThrow(LevelFilePath(level, variant));
}

const Chapter* Chapter::GetChapter(int32_t chapterIndex) const {
  if (chapterIndex == 0) return this;
  const Chapter* c = this;
  int32_t steps = 0;
  while (steps < chapterIndex && c) {
    c = c->next.get();
    ++steps;
    if (!c) break;
  }
  if (!c) {
    engine::Log::Error("Chapter " + std::to_string(steps) + " ends and cannot access chapter " +
                       std::to_string(chapterIndex));
    return nullptr;
  }
  return c;
}

// Compares addresses, not names: a copy of a chapter is not found and gives -1.
int32_t Chapter::FindChapterIndex(const Chapter* chapter) const {
  int32_t count = 0;
  for (const Chapter* c = this; c; c = c->next.get(), ++count)
    if (c == chapter) return count;
  engine::Log::Error("Chapter " + std::to_string(count) + " ends and cannot access chapter " +
                     (chapter ? chapter->name : std::string("null")));
  return -1;
}

// The pointers do not own anything; they are valid only while the chain is alive.
std::vector<const Chapter*> Chapter::GetAllChapters() const {
  std::vector<const Chapter*> all;
  for (const Chapter* c = this; c; c = c->next.get()) all.push_back(c);
  return all;
}

// With counts of 10, 20 and 30, index 2 gives 10 + 20 = 30. The result is -1 when the walk would
// need a chapter beyond the end of the chain.
int64_t Chapter::GetTotalLevelsBeforeChapter(int32_t chapterIndex) const {
  const int32_t count = ChapterCount();
  if (chapterIndex >= count)
    engine::Log::Error("There are only " + std::to_string(count) + " chapters, but you tried to access chapter " +
                       std::to_string(static_cast<int64_t>(chapterIndex) + 1));
  int64_t sum = 0;
  const Chapter* c = this;
  for (int32_t i = 0; i < chapterIndex; ++i) {
    if (!c) {
      engine::Log::Error("Chapter " + std::to_string(i) + " ends and cannot access chapter " + std::to_string(i));
      return -1;
    }
    sum += c->levelCount;
    c = c->next.get();
  }
  return sum;
}

std::shared_ptr<Chapter> Chapter::LoadChain(const std::filesystem::path& file) {
  const auto text = engine::Storage::ReadAllText(file);
  if (!text) throw std::runtime_error("Could not read the chapter asset '" + file.string() + "'");
  nlohmann::json doc;
  try {
    doc = engine::JsonReader::Parse(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error("The chapter asset '" + file.string() + "' is not valid JSON: " + e.what());
  }
  if (!doc.is_object() || !doc.contains("chapters") || !doc["chapters"].is_array() || doc["chapters"].empty())
    throw std::runtime_error("The chapter asset '" + file.string() + "' has no \"chapters\" array");
  std::shared_ptr<Chapter> first, last;
  size_t index = 0;
  for (const auto& entry : doc["chapters"]) {
    auto c = std::make_shared<Chapter>();
    try {
      // Only levelType is required, as at() throws when it is absent. The other fields fall back
      // to defaults, the name to levelType, but a field of the wrong JSON type still throws and is
      // reported with its index.
      c->levelType = entry.at("levelType").get<std::string>();
      c->name = entry.value("name", c->levelType);
      c->levelPrefix = entry.value("levelPrefix", c->levelPrefix);
      c->levelPostfix = entry.value("levelPostfix", c->levelPostfix);
      c->levelCount = entry.value("levelCount", 0);
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error("The chapter asset '" + file.string() + "', chapter " + std::to_string(index) +
                               ": " + e.what());
    }
    // An empty levelType would drop the type folder from the paths, and a negative count would
    // lower the sums over the chain.
    if (c->levelType.empty() || c->levelCount < 0)
      throw std::runtime_error("The chapter asset '" + file.string() + "', chapter " + std::to_string(index) +
                               ": needs a levelType and a levelCount of 0 or more");
    if (last)
      last->next = c;
    else
      first = c;
    // `last` is only the place to append; returning `first` keeps the whole chain alive through
    // the `next` pointers.
    last = c;
    ++index;
  }
  return first;
}

}  // namespace Vey
