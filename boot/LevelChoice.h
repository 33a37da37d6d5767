#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Ombrel {

// Which level a booted game plays first.
//   Normal:   the normal start, level 1 of the data folder's chapters.
//   Shipped:  level `number` of the data folder's chapters (1 or more). The
//             game starts as normal and goes on to it on its first frame,
//             as "--set level=N" does, so recordings made either way agree.
//   Source:   a level source in the level tool's JSON form, compiled at boot.
//   Compiled: a compiled level file's bytes.
// A Source or Compiled level is played as level 1 of a data folder of the
// boot's own that holds it alone beside the configuration and texts of the
// data folder; finishing it plays it again.
struct LevelChoice {
  enum class Kind { Normal, Shipped, Source, Compiled };
  Kind kind = Kind::Normal;
  int64_t number = 0;          // Shipped
  std::string source;          // Source
  std::string name;            // Source, Compiled: the name messages give it
  std::vector<uint8_t> bytes;  // Compiled

  static LevelChoice Normal() { return {}; }
  static LevelChoice Shipped(int64_t number);
  static LevelChoice Source(std::string json, std::string name = "level source");
  static LevelChoice Compiled(std::vector<uint8_t> bytes, std::string name = "compiled level");
  // A level file: a source when its name ends in ".json", else compiled
  // bytes. Throws std::runtime_error naming the file when it cannot be read.
  static LevelChoice File(const std::filesystem::path& file);

  // Whether the boot makes a data folder of its own for it.
  bool IsGiven() const { return kind == Kind::Source || kind == Kind::Compiled; }
};

}  // namespace Ombrel
