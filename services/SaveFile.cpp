/*
 * Moves the secure store's bytes between memory and one file. Reading first clears leftover
 * temporaries, then parses the file into the store. If that throws, the file is renamed first and
 * the store emptied after, so the game can go on with no half-read values.
 */
#include "services/SaveFile.h"

#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "progression/SecurePrefs.h"
#include "services/Clock.h"

namespace fs = std::filesystem;

namespace Vey {
namespace {
// "20260101T120000Z" for the current time.
std::string CompactUtcStamp() {
  // The first 19 characters reach down to the seconds: "2026-01-01T12:00:00" loses its dashes and
  // colons and becomes "20260101T120000".
  std::string iso = Clock::FormatUtc(Clock::UtcNowTicks()).substr(0, 19);
  std::string out;
  for (char c : iso)
    if (c != '-' && c != ':') out += c;
  return out + "Z";
}
}  // namespace

bool SaveFile::ReadIntoStore() const {
  if (file_.empty()) return true;
  if (const int left = engine::Storage::RemoveLeftTemporaries(file_))
    engine::Log::Info("Removed " + std::to_string(left) + " temporary save file(s) left by an interrupted save");
  if (!engine::Storage::Exists(file_)) return true;
  try {
    Mirel::SecurePrefs::Deserialize(engine::Storage::ReadAllBytesOrThrow(file_));
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error parsing save file: ") + e.what());
    KeepAside();
    Mirel::SecurePrefs::Clear();
    return false;
  }
}

void SaveFile::KeepAside() const {
  const std::string base = file_.string() + ".unreadable-" + CompactUtcStamp();
  fs::path target = base;
  std::error_code ec;
  // Two failures within one second share a stamp, so the second name ends in "-2" and the next in
  // "-3". An error in exists reads as false and ends the loop; rename then sets ec afresh.
  for (int n = 2; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
  fs::rename(file_, target, ec);
  if (ec) {
    engine::Log::Error("The unreadable save file could not be kept aside: " + ec.message());
    return;
  }
  engine::Log::Warning("The unreadable save file was kept as " + target.filename().string() +
                       "; the game starts with a fresh store");
}

bool SaveFile::Write(const std::vector<uint8_t>& bytes, std::string& error) const {
  if (file_.empty()) return true;  // no folder: the run goes on without saving
  return engine::Storage::WriteAllBytes(file_, bytes.data(), bytes.size(), &error);
}

}  // namespace Vey
