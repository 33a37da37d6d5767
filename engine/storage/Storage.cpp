#include "engine/storage/Storage.h"
#include "engine/storage/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <system_error>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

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
}  // namespace

void Storage::SetDataFolder(const fs::path& p) { g_data = p; }
void Storage::SetPersistentFolder(const fs::path& p) {
  g_persistent = p;
  // The plain preferences live in the folder: read them from the new one.
  Preferences::Reload();
}
void Storage::SetExecutablePath(const fs::path& exe) { g_exe = exe; }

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

fs::path Storage::PersistentFolder() {
  fs::path p = g_persistent;
#ifdef __EMSCRIPTEN__
  // A page keeps its saves in the folder it mounted on its IndexedDB store.
  if (p.empty() && EM_ASM_INT({ return Module.persistentFolder ? 1 : 0; }))
    p = fs::path(kWebPersistentFolder) / kAppFolder;
#endif
  if (p.empty()) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
      p = fs::path(xdg) / kAppFolder;
    else if (const char* home = std::getenv("HOME"); home && *home)
      p = fs::path(home) / ".local" / "share" / kAppFolder;
    else
      p = fs::temp_directory_path() / kAppFolder;
  }
  std::error_code ec;
  fs::create_directories(p, ec);
  return p;
}

bool Storage::Exists(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec);
}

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
  std::error_code ec;
  if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
  const fs::path tmp = p.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("Could not create a temporary file for", errno);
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

}  // namespace engine
