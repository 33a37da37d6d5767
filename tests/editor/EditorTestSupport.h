#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/Storage.h"

namespace editor_test {

// The source of shipped level `n` (1 and up) of the main chapter.
inline std::filesystem::path ShippedLevel(int n) {
  return std::filesystem::path(OMBREL_LEVEL_SOURCES) / "main" / ("level_" + std::to_string(n) + ".json");
}

// The shipped level sources, in the order of their numbers.
inline std::vector<std::filesystem::path> ShippedLevels() {
  std::vector<std::filesystem::path> out;
  for (int n = 1;; ++n) {
    const std::filesystem::path p = ShippedLevel(n);
    if (!std::filesystem::exists(p)) break;
    out.push_back(p);
  }
  return out;
}

inline std::string ReadText(const std::filesystem::path& p) { return engine::Storage::ReadAllText(p).value_or(""); }

// A folder of its own for one test, removed with it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ombrel-editor-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace editor_test
