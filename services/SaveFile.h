#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vey {

// The secure store's save file at one path: read into the store at
// start-up and written from it. A write goes through a temporary file and a
// rename, so a crash or kill during it leaves the old file or the new one,
// never a broken one. An empty path is nowhere to save: reading finds
// nothing and writing does nothing.
class SaveFile {
 public:
  explicit SaveFile(std::filesystem::path file) : file_(std::move(file)) {}
  const std::filesystem::path& Path() const { return file_; }

  // Fills the store (which must be open) from the file, if there is one.
  // A file that cannot be read whole is logged, kept aside beside the save
  // under a new name (never over an earlier one, so the next save cannot
  // overwrite what may still be rescued) and the store left empty; then
  // false. Temporaries left by an interrupted save are removed first.
  bool ReadIntoStore() const;
  // Writes the bytes; false (with `error` saying why) when they could not
  // be written. True with nothing written for an empty path.
  bool Write(const std::vector<uint8_t>& bytes, std::string& error) const;

 private:
  void KeepAside() const;
  std::filesystem::path file_;
};

}  // namespace Vey
