#pragma once
#include <filesystem>
#include <random>
#include <string>

#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"

namespace testing_support {

// A fresh persistent folder for the test's lifetime; the previous one (and
// the plain preferences read from it) come back afterwards.
class TempPersistentFolder {
 public:
  TempPersistentFolder() : previous_(engine::Storage::PersistentFolder()) {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("ombrel-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    engine::Storage::SetPersistentFolder(path_);
    engine::Preferences::Reload();
  }
  ~TempPersistentFolder() {
    engine::Storage::SetPersistentFolder(previous_);
    engine::Preferences::Reload();
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempPersistentFolder(const TempPersistentFolder&) = delete;
  TempPersistentFolder& operator=(const TempPersistentFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path previous_, path_;
};

}  // namespace testing_support
