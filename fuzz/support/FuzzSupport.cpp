/*
 * Gives fuzz targets a folder of scratch files, a UTF-8 check and one way to stop. ScratchFile
 * takes the folder from ScratchFolder and passes the bytes to WriteFile; a folder or file that
 * cannot be made ends in Fail. The folder's path is worked out once and kept in a static for later
 * calls.
 */
#include "support/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/core/Log.h"

namespace fuzz {

void Quiet() { engine::Log::SetStderr(false); }

const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::filesystem::path f = base / ("ombrel-fuzz-" + std::to_string(getpid()));
    // Process ids are reused, so an old folder may have this name. Only the error of
    // create_directories, which overwrites this one, decides.
    std::filesystem::remove_all(f, ec);
    std::filesystem::create_directories(f, ec);
    if (ec) Fail("cannot make the scratch folder " + f.string() + ": " + ec.message());
    return f;
  }();
  static const bool cleanup = [] {
    // Registered after `folder` is built, so it runs before `folder` is destroyed. std::abort
    // skips exit handlers, so a failed check leaves the folder behind.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    });
    return true;
  }();
  (void)cleanup;
  return folder;
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (!f) Fail("cannot write " + file.string());
  const bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // Buffered bytes may fail to reach the disk only at fclose, so its result counts too.
  if (std::fclose(f) != 0 || !ok) Fail("cannot write " + file.string());
}

std::filesystem::path ScratchFile(std::string_view name, const uint8_t* data, size_t size) {
  std::filesystem::path file = ScratchFolder() / name;
  WriteFile(file, data, size);
  return file;
}

std::filesystem::path SourceDataFolder() { return OMBREL_SOURCE_DATA_DIR; }

void Fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<uint8_t>(s[i]);
    int need;
    uint32_t cp;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      need = 1, cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      need = 2, cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      need = 3, cp = b & 0x07;
    } else {
      return false;
    }
    if (i + need >= s.size()) return false;
    for (int k = 1; k <= need; ++k) {
      const auto c = static_cast<uint8_t>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = cp << 6 | (c & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the two-byte minimum of 0x80, so it is refused as overlong. F5 to
    // F7 pass the lead-byte test but give values above 0x10FFFF.
    if (cp < kMin[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += need + 1;
  }
  return true;
}

}  // namespace fuzz
