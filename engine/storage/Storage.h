#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Raised when a file that must exist does not.
class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The program's two folders: the read-only data folder installed with it
// (levels, configuration) and the per-user persistent folder (saves).
class Storage {
 public:
  // The data folder: the one set (--data flag), else $OMBREL_DATA, else
  // "data" beside the executable, else the build tree's data folder.
  static std::filesystem::path DataFolder();
  static void SetDataFolder(const std::filesystem::path& p);
  // $XDG_DATA_HOME/<app> or ~/.local/share/<app>, made on first use; or the
  // one set (tests point it at a temporary folder).
  static std::filesystem::path PersistentFolder();
  static void SetPersistentFolder(const std::filesystem::path& p);
  static void SetExecutablePath(const std::filesystem::path& exe);

  // True for a regular file (not a folder).
  static bool Exists(const std::filesystem::path& p);
  // The file's bytes; none when it is missing, not a regular file or cannot
  // be read. Never throws.
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& p);
  // Throws FileNotFoundError (missing) or std::runtime_error (unreadable).
  static std::vector<uint8_t> ReadAllBytesOrThrow(const std::filesystem::path& p);
  static std::optional<std::string> ReadAllText(const std::filesystem::path& p);
  // Writes through a temporary file and a rename, so a crash mid-write never
  // leaves a half-written file behind. False on failure.
  static bool WriteAllBytes(const std::filesystem::path& p, const void* data, size_t size);
  static bool WriteAllText(const std::filesystem::path& p, std::string_view text) {
    return WriteAllBytes(p, text.data(), text.size());
  }
};

}  // namespace engine
