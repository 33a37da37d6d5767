#include "engine/storage/Storage.h"
#include "engine/storage/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include "engine/core/Log.h"

#ifndef OMBREL_BUILD_DATA_DIR
#define OMBREL_BUILD_DATA_DIR ""
#endif

namespace fs = std::filesystem;

namespace engine {
namespace {
fs::path g_data, g_persistent, g_exe;
const char* kAppFolder = "ombrel";
#ifdef __EMSCRIPTEN__
const char* kWebPersistentFolder = "/persistent";  // the page's IndexedDB mount
#endif
// The persistent folder once worked out (empty: there is none).
struct PersistentState {
  bool resolved = false;
  fs::path folder;
};
PersistentState& Persistent() {
  static PersistentState s;
  return s;
}
}  // namespace

void Storage::SetDataFolder(const fs::path& p) { g_data = p; }
fs::path Storage::GivenDataFolder() { return g_data; }
fs::path Storage::GivenPersistentFolder() { return g_persistent; }

void Storage::SetPersistentFolder(const fs::path& p) {
  g_persistent = p;
  Persistent() = {};
  // The plain preferences live in the folder: read them from the new one.
  Preferences::Reload();
}
void Storage::SetExecutablePath(const fs::path& exe) { g_exe = exe; }

// A set folder or OMBREL_DATA is returned without checking that it exists; the places near the
// executable must be directories. For /opt/app/bin/run these are /opt/app/bin/data, then
// /opt/app/share/ombrel/data.
fs::path Storage::DataFolder() {
  if (!g_data.empty()) return g_data;
  if (const char* env = std::getenv("OMBREL_DATA"); env && *env) return env;
  std::error_code ec;
  if (!g_exe.empty()) {
    const fs::path beside = fs::absolute(g_exe, ec).parent_path() / "data";
    if (fs::is_directory(beside, ec)) return beside;
    const fs::path share = fs::absolute(g_exe, ec).parent_path().parent_path() / "share" / kAppFolder / "data";
    if (fs::is_directory(share, ec)) return share;
  }
  return OMBREL_BUILD_DATA_DIR;
}

namespace {
// The user's home folder by the system's account database, for a process
// started without HOME.
fs::path AccountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
  struct passwd pw {};
  struct passwd* found = nullptr;
  if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir ||
      found->pw_dir[0] != '/')
    return {};
  return found->pw_dir;
}

// Where the user's data goes by the platform's rule: $XDG_DATA_HOME (an
// absolute path), else the home folder's .local/share, the home folder
// taken from HOME or else from the account. Nothing when there is none.
fs::path UserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') return fs::path(xdg) / kAppFolder;
  fs::path home;
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') home = h;
  if (home.empty()) home = AccountHome();
  if (home.empty()) return {};
  return home / ".local" / "share" / kAppFolder;
}

// Makes `folder` (its parents as the user's umask says, itself 0700) and
// checks that it is a folder this user owns that no one else may write
// to; false with the reason otherwise.
bool MakePrivateFolder(const fs::path& folder, std::string& why) {
  std::error_code ec;
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    why = std::string("it cannot be made: ") + std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    why = std::string("it cannot be read: ") + std::strerror(errno);
    return false;
  }
  if (S_ISLNK(st.st_mode) && ::stat(folder.c_str(), &st) != 0) {
    why = "it is a link to nothing";
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    why = "it is not a folder";
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    why = "it belongs to another user";
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
    why = std::string("others may use it and it cannot be closed to them: ") + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

fs::path Storage::PersistentFolder() {
  PersistentState& s = Persistent();
  if (s.resolved) return s.folder;
  s.resolved = true;
  fs::path wanted = g_persistent.empty() ? UserDataFolder() : g_persistent;
#ifdef __EMSCRIPTEN__
  // A page keeps its saves in the folder it mounted on its IndexedDB store.
  if (g_persistent.empty() && EM_ASM_INT({ return Module.persistentFolder ? 1 : 0; }))
    wanted = fs::path(kWebPersistentFolder) / kAppFolder;
#endif
  std::string why = "the user has no home folder (neither HOME, XDG_DATA_HOME nor the account gives one)";
  if (!wanted.empty() && MakePrivateFolder(wanted, why)) {
    s.folder = wanted;
  } else {
    s.folder.clear();
    Log::Error("No folder for saved data" + (wanted.empty() ? std::string() : " at '" + wanted.string() + "'") +
               ": " + why + "; the game runs without saving");
  }
  return s.folder;
}

bool Storage::Exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

// An empty file gives an empty vector, which differs from the nullopt of a failure.
std::optional<std::vector<uint8_t>> Storage::ReadAllBytes(const fs::path& p) {
  // A folder opens as a stream but fails (throws) on the first read.
  if (!Exists(p)) return std::nullopt;
  try {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The separate existence test lets callers tell a missing file from an unreadable one by the
// exception type.
std::vector<uint8_t> Storage::ReadAllBytesOrThrow(const fs::path& p) {
  if (!Exists(p)) throw FileNotFoundError("Could not find file '" + p.string() + "'");
  auto bytes = ReadAllBytes(p);
  if (!bytes) throw std::runtime_error("Could not read file '" + p.string() + "'");
  return std::move(*bytes);
}

std::optional<std::string> Storage::ReadAllText(const fs::path& p) {
  auto bytes = ReadAllBytes(p);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool Storage::WriteAllBytes(const fs::path& p, const void* data, size_t size, std::string* error) {
  auto fail = [&](const std::string& what, int err) {
    if (error) *error = what + " '" + p.string() + "': " + std::strerror(err);
    return false;
  };
  if (p.empty()) {
    if (error) *error = "there is no file name";
    return false;
  }
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  // A name of its own for every write (made anew, never a link that is
  // followed), so neither another user's planted file nor another running
  // copy of the program shares it.
  std::string tmpName = p.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
  if (fd < 0) return fail("Could not create a temporary file for", errno);
  const fs::path tmp = tmpName;
  // Readable by others as any file written the ordinary way (the data the
  // build writes is installed for every user); saves are private by their
  // folder.
  if (::fchmod(fd, 0644) != 0) {
    const int err = errno;
    ::close(fd);
    fs::remove(tmp, ec);
    return fail("Could not set the mode of", err);
  }
  const char* bytes = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      ::close(fd);
      fs::remove(tmp, ec);
      return fail("Could not write", err);
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    fs::remove(tmp, ec);
    return fail("Could not flush", err);
  }
  if (::rename(tmp.c_str(), p.c_str()) != 0) {
    const int err = errno;
    fs::remove(tmp, ec);
    return fail("Could not replace", err);
  }
  // The rename itself reaches the disk with the folder's entry.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
#ifdef __EMSCRIPTEN__
  // In a page the file is in memory until the store is synchronised; the
  // page queues that (one at a time) and it goes on after this returns.
  EM_ASM({
    if (Module.syncPersistent) Module.syncPersistent();
  });
#endif
  return true;
}

int Storage::RemoveLeftTemporaries(const fs::path& p, double minAgeSeconds) {
  if (p.empty() || !p.has_parent_path()) return 0;
  const std::string prefix = p.filename().string() + ".tmp-";
  const auto now = fs::file_time_type::clock::now();
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(p.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& f = it->path();
    if (!f.filename().string().starts_with(prefix) || !it->is_regular_file(ec)) continue;
    const auto changed = it->last_write_time(ec);
    if (ec || std::chrono::duration<double>(now - changed).count() < minAgeSeconds) continue;
    if (fs::remove(f, ec)) ++removed;
  }
  return removed;
}

}  // namespace engine
