/*
 * Keeps key-value settings in one in-memory JSON object, read from disk on first use and written
 * back by Save. Accessors reach it through State, which loads when needed; Load and Reload use
 * RawState directly. Setters only change memory and raise the dirty flag, so changes last beyond
 * the process only after a successful Save or SaveIfChanged. There is no locking around the shared
 * state.
 */
#include "engine/storage/Preferences.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Storage.h"

namespace engine {
namespace {
// `values` must stay a JSON object, since the setters index it by key; ReadFile returns an object
// on every path to keep this true.
struct PrefsState {
  bool loaded = false;
  bool dirty = false;
  nlohmann::json values = nlohmann::json::object();
};
PrefsState& RawState() {
  static PrefsState s;
  return s;
}
// The values found in the file, or an empty store (with a warning when the
// file is there but cannot be used).
nlohmann::json ReadFile(const std::filesystem::path& path) {
  if (path.empty()) return nlohmann::json::object();  // no folder to keep them in
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // A missing file is the normal first run, so it gives an empty store without a warning.
  if (ec || !std::filesystem::exists(status)) return nlohmann::json::object();
  if (!std::filesystem::is_regular_file(status)) {
    Log::Warning("Preferences path is not a file and was ignored: " + path.string());
    return nlohmann::json::object();
  }
  const auto size = std::filesystem::file_size(path, ec);
  // Checked before reading so an oversized file is never brought into memory. If the size can't be
  // obtained, the read goes ahead and TryParse applies the same byte limit.
  if (!ec && size > Preferences::MaxFileBytes) {
    Log::Warning("Preferences file of " + std::to_string(size) + " bytes is larger than " +
                 std::to_string(Preferences::MaxFileBytes) + " and was ignored: " + path.string());
    return nlohmann::json::object();
  }
  const auto text = Storage::ReadAllText(path);
  if (!text) {
    Log::Warning("Preferences file could not be read and was ignored: " + path.string());
    return nlohmann::json::object();
  }
  if (text->find_first_not_of(" \t\r\n") == std::string::npos) return nlohmann::json::object();
  // Preset for text that parses but has the wrong shape, such as [1]: TryParse replaces the
  // message only when parsing throws.
  std::string error = "it is not a JSON object";
  auto parsed = JsonReader::TryParse(*text, &error, {Preferences::MaxFileBytes, Preferences::MaxDepth});
  if (!parsed || !parsed->is_object()) {
    Log::Warning("Preferences file is damaged and was ignored (" + error + "): " + path.string());
    return nlohmann::json::object();
  }
  return std::move(*parsed);
}
// Load must not call this before setting `loaded`, or the two would recurse.
PrefsState& State() {
  PrefsState& s = RawState();
  if (!s.loaded) Preferences::Load();
  return s;
}
// The pointer refers into the live store, so use it before anything changes or reloads the values.
const nlohmann::json* Find(std::string_view key) {
  auto& v = State().values;
  auto it = v.find(key);
  return it == v.end() ? nullptr : &*it;
}
}  // namespace

std::filesystem::path Preferences::FilePath() {
  const std::filesystem::path folder = Storage::PersistentFolder();
  return folder.empty() ? folder : folder / "prefs.json";
}

void Preferences::Load() {
  PrefsState& s = RawState();
  s.loaded = true;
  // Whatever was set but not saved is replaced by the file's content, so nothing is left to write.
  s.dirty = false;
  const std::filesystem::path file = FilePath();
  Storage::RemoveLeftTemporaries(file);
  s.values = ReadFile(file);
}

bool Preferences::HasKey(std::string_view key) { return Find(key) != nullptr; }

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
  const auto* j = Find(key);
  return j && j->is_string() ? j->get<std::string>() : std::string(fallback);
}
int Preferences::GetInt(std::string_view key, int fallback) {
  const auto* j = Find(key);
  if (!j) return fallback;
  // Unsigned values are tested first because is_number_integer is also true for them, and a huge
  // one would wrap when read as int64_t. A stored 3000000000 exceeds 2147483647 and gives the
  // fallback.
  if (j->is_number_unsigned()) {
    const uint64_t u = j->get<uint64_t>();
    return u <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : fallback;
  }
  // A number stored with a fraction or exponent, even 2.0, is not an integer here and gives the
  // fallback.
  if (!j->is_number_integer()) return fallback;
  const int64_t v = j->get<int64_t>();
  return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v)
                                                                                       : fallback;
}
float Preferences::GetFloat(std::string_view key, float fallback) {
  const auto* j = Find(key);
  if (!j || !j->is_number()) return fallback;
  const double d = j->get<double>();
  // The range is checked as a double before narrowing: 1e39 is finite but too large for a float,
  // so it gives the fallback.
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max() ? static_cast<float>(d) : fallback;
}
void Preferences::SetString(std::string_view key, std::string_view value) {
  State().values[std::string(key)] = std::string(value);
  State().dirty = true;
}
void Preferences::SetInt(std::string_view key, int value) {
  State().values[std::string(key)] = value;
  State().dirty = true;
}
void Preferences::SetFloat(std::string_view key, float value) {
  State().values[std::string(key)] = value;
  State().dirty = true;
}
void Preferences::DeleteKey(std::string_view key) {
  // Deleting an absent key leaves the flag as it was, so it causes no needless write.
  State().dirty |= State().values.erase(std::string(key)) > 0;
}
void Preferences::DeleteAll() {
  State().values = nlohmann::json::object();
  State().dirty = true;
}
bool Preferences::Save() {
  std::filesystem::path path;
  try {
    path = FilePath();
    if (path.empty()) return false;  // no folder: Storage has said why
    // Bytes that are not UTF-8 are written as U+FFFD instead of failing
    // the whole store; compact, so the file is no larger than what was read.
    const std::string text = State().values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (Storage::WriteAllText(path, text)) {
      // Cleared only once the write succeeds; after a failure the next SaveIfChanged tries again.
      State().dirty = false;
      return true;
    }
  } catch (const std::exception& e) {
    Log::Warning(std::string("Preferences could not be saved: ") + e.what());
    return false;
  }
  Log::Warning("Preferences could not be saved to " + path.string());
  return false;
}
// True also means there was nothing to write.
bool Preferences::SaveIfChanged() { return State().dirty ? Save() : true; }
// Reads nothing yet: the next access through State loads the file, and unsaved changes are dropped
// then.
void Preferences::Reload() { RawState().loaded = false; }

}  // namespace engine
