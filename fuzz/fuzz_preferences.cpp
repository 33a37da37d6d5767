// The plain preferences file ("prefs.json" in the persistent folder) as the
// engine reads it: any file reads (a damaged one as empty) and never throws;
// every key of a JSON object file answers every typed read; what was read
// saves and reads back the same; and a value set reads back as set.
#include <nlohmann/json.hpp>

#include "engine/storage/JsonReader.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Storage.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using engine::Preferences;
  fuzz::WriteFile(Preferences::FilePath(), data, size);
  Preferences::Reload();

  // Read as the store reads it: a text past its limits is no store at all.
  const auto doc = engine::JsonReader::TryParse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr,
                                                {Preferences::MaxFileBytes, Preferences::MaxDepth})
                       .value_or(nullptr);
  struct Seen {
    std::string key, text;
    int number;
    float real;
  };
  std::vector<Seen> seen;
  if (doc.is_object()) {
    for (const auto& [key, value] : doc.items()) {
      fuzz::Check(Preferences::HasKey(key), "a key of the file is not found");
      seen.push_back({key, Preferences::GetString(key, "\x01"), Preferences::GetInt(key, -7),
                      Preferences::GetFloat(key, -7.5f)});
      if (seen.size() == 64) break;
    }
  }
  Preferences::SetString("fuzz.text", "t\xC3\xA9xt");
  Preferences::SetInt("fuzz.number", -12);
  Preferences::SetFloat("fuzz.real", 0.1f);
  fuzz::Check(Preferences::Save(), "the preferences cannot be saved");
  Preferences::Reload();
  for (const Seen& s : seen) {
    if (s.key.starts_with("fuzz.")) continue;
    fuzz::Check(Preferences::GetString(s.key, "\x01") == s.text, "a text reads back different after a save");
    fuzz::Check(Preferences::GetInt(s.key, -7) == s.number, "an integer reads back different after a save");
    const float f = Preferences::GetFloat(s.key, -7.5f);
    fuzz::Check(f == s.real || (f != f && s.real != s.real), "a number reads back different after a save");
  }
  fuzz::Check(Preferences::GetString("fuzz.text") == "t\xC3\xA9xt" && Preferences::GetInt("fuzz.number") == -12 &&
                  Preferences::GetFloat("fuzz.real") == 0.1f,
              "a value set does not read back");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  engine::Storage::SetPersistentFolder(fuzz::ScratchFolder());
  return 0;
}
