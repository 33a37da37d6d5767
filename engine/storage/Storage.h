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
  // $XDG_DATA_HOME/<app> or ~/.local/share/<app> (the home folder from HOME
  // or else the user's account), or the one set (tests point it at a
  // temporary folder). Made 0700 on first use and checked to be a folder
  // this user owns; when there is none or it fails that check, an error is
  // logged once and the path is empty: the program runs without saving.
  // Never a shared folder. Setting it drops the plain preferences read from
  // the old one.
  static std::filesystem::path PersistentFolder();
  static void SetPersistentFolder(const std::filesystem::path& p);
  // The folders as set by SetDataFolder and SetPersistentFolder; empty when
  // none is (the defaults above are then worked out). Make and check nothing.
  static std::filesystem::path GivenDataFolder();
  static std::filesystem::path GivenPersistentFolder();
  static void SetExecutablePath(const std::filesystem::path& exe);

  // True for a regular file (not a folder).
  static bool Exists(const std::filesystem::path& p);
  // The file's bytes; none when it is missing, not a regular file or cannot
  // be read. Never throws.
  static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::filesystem::path& p);
  // Throws FileNotFoundError (missing) or std::runtime_error (unreadable).
  static std::vector<uint8_t> ReadAllBytesOrThrow(const std::filesystem::path& p);
  static std::optional<std::string> ReadAllText(const std::filesystem::path& p);
  // Writes a temporary file beside `p` (a new one of a unique name, 0644,
  // never through a link), flushes it to the disk and renames it over `p`:
  // a crash, a kill or a power cut mid-write leaves the old file or the new
  // one, never a half-written one. False on failure (an empty `p` too), with
  // the reason in `error` when given.
  static bool WriteAllBytes(const std::filesystem::path& p, const void* data, size_t size,
                            std::string* error = nullptr);
  static bool WriteAllText(const std::filesystem::path& p, std::string_view text, std::string* error = nullptr) {
    return WriteAllBytes(p, text.data(), text.size(), error);
  }
  // Removes the temporary files of `p` that writes cut short (by a kill or
  // a crash) left beside it, those last changed more than `minAgeSeconds`
  // ago (a younger one may belong to a write running now); how many went.
  static int RemoveLeftTemporaries(const std::filesystem::path& p, double minAgeSeconds = 60);
};

}  // namespace engine
