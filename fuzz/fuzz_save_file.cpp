// The save file, read by the secure store (Deserialize) and into a plain map
// (DeserializeToDictionary), under the game's own keys. The first byte picks
// what the rest is:
//   0  the file's bytes as they stand;
//   1  the file's text, enciphered here with the file key;
//   2  the deciphered names and values, one a line, each enciphered here as
//      the store does, then the whole enciphered with the file key;
// so the fuzzer reaches the line splitting and the typed reads as well as
// the cipher. Every refusal is a SecurePrefsError; a file that reads saves
// and reads back the same entries, and each entry reads back its value.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "progression/AesEcb.h"
#include "progression/Base64.h"
#include "progression/SecurePrefs.h"
#include "services/ServicesConfig.h"
#include "support/FuzzSupport.h"

namespace {

using Mirel::SecurePrefs;
using Mirel::SecurePrefsError;

Vey::ServicesConfig g_config;

std::span<const uint8_t> Bytes(std::string_view s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::vector<uint8_t> MakeFile(uint8_t mode, std::string_view body) {
  if (mode == 0) return {body.begin(), body.end()};
  const Vey::AesEcb fileCipher(g_config.securePrefsSerializeKey);
  if (mode == 1) return fileCipher.Encrypt(Bytes(body));
  const Vey::AesEcb valueCipher(g_config.securePrefsKey);
  std::string text;
  size_t start = 0;
  while (start <= body.size()) {
    size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    text += Vey::Base64::Encode(valueCipher.Encrypt(Bytes(body.substr(start, end - start))));
    text += '\n';
    start = end + 1;
  }
  return fileCipher.Encrypt(Bytes(text));
}

// Every typed read of an entry either gives a value or refuses with the
// store's own error.
void ReadEveryType(const std::string& name) {
  try { (void)SecurePrefs::GetInt(name); } catch (const SecurePrefsError&) {}
  try { (void)SecurePrefs::GetLong(name); } catch (const SecurePrefsError&) {}
  try { (void)SecurePrefs::GetFloat(name); } catch (const SecurePrefsError&) {}
  try { (void)SecurePrefs::GetBool(name); } catch (const SecurePrefsError&) {}
  try {
    if (auto j = SecurePrefs::GetJson(name)) {
      // What was read is stored again as JSON and reads back equal.
      SecurePrefs::SetJson("fuzz.json", *j);
      fuzz::Check(SecurePrefs::GetJson("fuzz.json") == j, "a JSON value stored again reads back different");
      SecurePrefs::DeleteKey("fuzz.json");
    }
  } catch (const SecurePrefsError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  const std::vector<uint8_t> file =
      MakeFile(mode, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

  std::map<std::string, std::optional<std::string>> entries;
  bool mapped = false;
  try {
    entries = SecurePrefs::DeserializeToDictionary(file);
    mapped = true;
  } catch (const SecurePrefsError&) {
  }

  try {
    SecurePrefs::Deserialize(file);
  } catch (const SecurePrefsError&) {
    SecurePrefs::Clear();
    return 0;
  }

  // Saved and read again: the same enciphered entries.
  const std::vector<std::string> names(SecurePrefs::Keys().begin(), SecurePrefs::Keys().end());
  const auto saved = SecurePrefs::Serialize();
  fuzz::Check(saved.has_value(), "the store saves nothing");
  SecurePrefs::Deserialize(*saved);
  fuzz::Check(std::vector<std::string>(SecurePrefs::Keys().begin(), SecurePrefs::Keys().end()) == names,
              "a saved store reads back with other entries");

  if (mapped && mode == 2) {
    // Entries made as the store makes them read back by their names.
    for (const auto& [name, value] : entries) {
      fuzz::Check(SecurePrefs::HasKey(name), "an entry of the file is not found by its name");
      if (!value) continue;
      fuzz::Check(SecurePrefs::GetString(name) == *value, "an entry reads back another value");
      ReadEveryType(name);
    }
  }
  SecurePrefs::Clear();
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  // The store is a Runtime's: one for the whole run.
  static engine::Runtime runtime;
  g_config = Vey::ServicesConfig::Load(fuzz::SourceDataFolder() / Vey::ServicesConfig::DefaultPath);
  SecurePrefs::Init(g_config.securePrefsKey, g_config.securePrefsSerializeKey);
  return 0;
}
