/*
 * Builds a data folder that holds a single level: the configuration is copied from another folder
 * without its levels and chapters, then a one-level chapter list and the level itself are written.
 */
#include "boot/LevelFolder.h"

#include <stdexcept>
#include <string>

#include "engine/storage/Storage.h"

namespace fs = std::filesystem;

namespace Ombrel {
namespace {

// Every file of `from` but its levels and chapters, copied into `to`.
void CopyConfiguration(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), from, ec);
    // The first part of the relative path decides: "Levels/main/level_3.txt" gives "Levels" and is
    // skipped.
    const std::string top = rel.begin() == rel.end() ? std::string() : rel.begin()->string();
    if (top == "Levels" || top == "Chapters") {
      // Keeps the walk from descending into a skipped folder.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_directory(ec)) {
      fs::create_directories(to / rel, ec);
    } else if (it->is_regular_file(ec)) {
      fs::create_directories((to / rel).parent_path(), ec);
      fs::copy_file(it->path(), to / rel, fs::copy_options::overwrite_existing, ec);
    }
  }
}

}  // namespace

LevelFolder::LevelFolder(const fs::path& from, const std::vector<uint8_t>& level) : folder_("level") {
  CopyConfiguration(from, Path());
  std::string error;
  // The list names one "main" chapter of one level, which matches the level_1.txt that Write
  // makes.
  if (!engine::Storage::WriteAllText(Path() / "Chapters/main.json",
                                     R"({"chapters": [{"levelType": "main", "levelCount": 1}]})", &error))
    throw std::runtime_error("the level's data folder cannot be written: " + error);
  Write(level);
}

// Writes to the same path each time, so GameBoot::PlayAgain replaces the level while the
// configuration stays.
void LevelFolder::Write(const std::vector<uint8_t>& level) {
  std::string error;
  if (!engine::Storage::WriteAllBytes(Path() / "Levels/main/level_1.txt", level.data(), level.size(), &error))
    throw std::runtime_error("the level's data folder cannot be written: " + error);
}

}  // namespace Ombrel
