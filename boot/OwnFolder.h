#pragma once
#include <filesystem>

namespace Ombrel {

// A new, empty folder under the temporary folder, named after `what`, the
// process and a count (so no two are the same), removed with everything in
// it when this goes. Throws std::runtime_error when it cannot be made.
class OwnFolder {
 public:
  explicit OwnFolder(const char* what);
  ~OwnFolder();
  OwnFolder(const OwnFolder&) = delete;
  OwnFolder& operator=(const OwnFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace Ombrel
