#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "boot/OwnFolder.h"

namespace Ombrel {

// A data folder of its own in which one level is the only one: level 1 of
// "main", in one chapter of one level, beside a copy of everything else of
// a given data folder (its configuration and texts), so the game plays that
// level with the real settings and finishing it plays it again. The level
// can be replaced while the folder lives (a play-test after an edit). The
// folder is removed when this goes.
class LevelFolder {
 public:
  static constexpr int64_t kLevel = 1;

  // Throws std::runtime_error saying why when the folder cannot be made or
  // written.
  LevelFolder(const std::filesystem::path& from, const std::vector<uint8_t>& level);

  const std::filesystem::path& Path() const { return folder_.Path(); }
  // The level's file replaced by `level`; its navigation data is built by
  // the game as for any level without any. Throws as the constructor.
  void Write(const std::vector<uint8_t>& level);

 private:
  OwnFolder folder_;
};

}  // namespace Ombrel
