/*
 * Holds a map of enciphered names to enciphered values and converts typed values to and from the
 * text inside it. Setters go through Write, which enciphers, compares and announces; getters go
 * through Read, which finds and deciphers the text before it is parsed. Both need Init to have set
 * up the ciphers and the map in the current Runtime's State, which IsOpen checks. Serialize joins
 * the stored text into lines and enciphers it once more under the file key; the two functions that
 * load a save file undo that outer layer first.
 */
#include "progression/SecurePrefs.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Culture.h"
#include "engine/core/PerRuntime.h"
#include "engine/storage/JsonReader.h"
#include "progression/AesEcb.h"
#include "progression/Base64.h"

namespace Mirel {
namespace {

// One store per Runtime.
struct State {
  std::unique_ptr<Vey::AesEcb> valueCipher;
  std::unique_ptr<Vey::AesEcb> fileCipher;
  std::unique_ptr<SecurePrefs::Dictionary> dict;
  bool isInitialized = false;
  // Init replaces the map and the ciphers but not this event, so listeners stay attached when the
  // store starts over.
  engine::Event<> changed;
};

const engine::PerRuntime<State> g_state;

State& S() { return g_state.Get(); }

// Asks through Find and allows for null, so the question can be put without a running Runtime.
bool IsOpen() {
  const State* s = g_state.Find();
  return s && s->isInitialized;
}

const Vey::AesEcb& ValueCipher() {
  if (!IsOpen()) throw SecurePrefsError("SecurePrefs is not initialized.");
  return *S().valueCipher;
}

SecurePrefs::Dictionary& Dict() {
  if (!IsOpen()) throw SecurePrefsError("SecurePrefs is not initialized.");
  return *S().dict;
}

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

std::string Encipher(std::string_view text) { return Vey::Base64::Encode(ValueCipher().Encrypt(Bytes(text))); }

// Turns a failure to decode or decrypt into the store's own error type, so callers have one
// exception to catch. The error ValueCipher throws before Init passes through unchanged.
std::string Decipher(std::string_view stored) {
  try {
    const std::vector<uint8_t> plain = ValueCipher().Decrypt(Vey::Base64::Decode(stored));
    return std::string(plain.begin(), plain.end());
  } catch (const SecurePrefsError&) {
    throw;
  } catch (const std::exception& e) {
    throw SecurePrefsError(e.what());
  }
}

// The stored text of `key`, deciphered; nothing when there is no entry.
std::optional<std::string> Read(std::string_view key) {
  const SecurePrefs::Dictionary& d = Dict();
  // The map is searched by enciphered name without deciphering its entries. This works only
  // because the same name always enciphers to the same text under one key.
  const auto it = d.find(Encipher(key));
  if (it == d.end()) return std::nullopt;
  return Decipher(it->second);
}

void Write(std::string_view key, std::string_view text) {
  // Both texts are made before the map is touched, so an exception while enciphering leaves the
  // entries as they were.
  std::string name = Encipher(key);
  std::string value = Encipher(text);
  SecurePrefs::Dictionary& d = Dict();
  const auto it = d.find(name);
  if (it != d.end() && it->second == value) return;  // no change, nothing to announce
  d.insert_or_assign(std::move(name), std::move(value));
  // Raised after the map is updated, so a listener that reads the key sees the new value.
  SecurePrefs::OnChanged().Invoke();
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

template <typename T>
T ParseInteger(std::string_view text, const char* typeName) {
  std::string_view s = Trim(text);
  // std::from_chars takes a leading minus but neither a plus nor leading white space, so both are
  // removed first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T v{};
  const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // Tested before the format so that a well-formed number gets the right message: "3000000000" is
  // out of range for Int32 but reads as Int64.
  if (ec == std::errc::result_out_of_range)
    throw SecurePrefsError(std::string("Value was either too large or too small for an ") + typeName + ".");
  // The whole text must be used up: "12abc" parses as 12 but stops at the "a", and so is refused.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size())
    throw SecurePrefsError("Input string was not in a correct format.");
  return v;
}

float ParseFloat(std::string_view text) {
  float v = 0;
  if (!engine::Culture::Current().ParseFloat(Trim(text), v))
    throw SecurePrefsError("Input string was not in a correct format.");
  return v;
}

bool ParseBool(std::string_view text) {
  const std::string_view s = Trim(text);
  auto is = [&](std::string_view word) {
    return s.size() == word.size() && std::equal(s.begin(), s.end(), word.begin(), [](char a, char b) {
             // Only the stored side is lowered, so the words compared against must be lower case.
             // The "True" that SetBool writes matches this way.
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (is("true")) return true;
  if (is("false")) return false;
  throw SecurePrefsError("String '" + std::string(s) + "' was not recognized as a valid Boolean.");
}

// Integers read as signed 64-bit wherever they fit.
void NormalizeIntegers(nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    // The JSON parser gives non-negative integers as unsigned, so a stored 5 becomes a signed 5
    // here. A value above INT64_MAX stays unsigned, since the cast would change it.
    const uint64_t u = j.get<uint64_t>();
    if (u <= static_cast<uint64_t>(INT64_MAX)) j = static_cast<int64_t>(u);
  } else if (j.is_structured()) {
    for (auto& child : j) NormalizeIntegers(child);
  }
}

// The lines of a text, broken at "\n", "\r\n" or "\r"; a last line without
// a break counts, an empty text has none.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    // Steps over "\r\n" as one break: in "a\r\nb" the break is at 1 and the next line starts at 3.
    // Two breaks in a row give an empty line, which keeps names and values paired.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::string DecipherFile(std::span<const uint8_t> data) {
  if (!IsOpen()) throw SecurePrefsError("SecurePrefs is not initialized.");
  try {
    const std::vector<uint8_t> plain = S().fileCipher->Decrypt(data);
    return std::string(plain.begin(), plain.end());
  } catch (const std::exception& e) {
    throw SecurePrefsError(e.what());
  }
}

[[noreturn]] void Duplicate() {
  throw SecurePrefsError("The save file holds the same entry twice.");
}

}  // namespace

bool SecurePrefs::IsInitialized() { return IsOpen(); }

SecurePrefs::KeyView SecurePrefs::Keys() {
  // Static, because the returned view keeps a pointer to the map after this call ends.
  static const Dictionary kEmpty;
  const State* s = g_state.Find();
  // The view points at the current map, and Init replaces that map, so a view has to be taken
  // again after Init.
  return KeyView(s && s->dict ? *s->dict : kEmpty);
}

void SecurePrefs::Init(std::string_view key, std::string_view serializeKey) {
  // Both ciphers are built before the state is touched; if either key is refused, the old store
  // and its ciphers are still whole.
  auto valueCipher = std::make_unique<Vey::AesEcb>(key);
  auto fileCipher = std::make_unique<Vey::AesEcb>(serializeKey);
  State& s = S();
  s.dict = std::make_unique<Dictionary>();
  s.valueCipher = std::move(valueCipher);
  s.fileCipher = std::move(fileCipher);
  s.isInitialized = true;
}

void SecurePrefs::SetString(std::string_view key, std::string_view value) { Write(key, value); }
void SecurePrefs::SetInt(std::string_view key, int32_t value) { Write(key, std::to_string(value)); }
void SecurePrefs::SetLong(std::string_view key, int64_t value) { Write(key, std::to_string(value)); }
void SecurePrefs::SetFloat(std::string_view key, float value) {
  Write(key, engine::Culture::Current().FormatFloat(value));
}
void SecurePrefs::SetBool(std::string_view key, bool value) { Write(key, value ? "True" : "False"); }

int32_t SecurePrefs::AddInt(std::string_view key, int32_t value) {
  // Adds as unsigned because signed overflow is undefined; the sum wraps instead, so INT32_MAX
  // plus 1 stores INT32_MIN. AddLong does the same in 64 bits.
  const int32_t sum = static_cast<int32_t>(static_cast<uint32_t>(GetInt(key)) + static_cast<uint32_t>(value));
  SetInt(key, sum);
  return sum;
}
int64_t SecurePrefs::AddLong(std::string_view key, int64_t value) {
  const int64_t sum = static_cast<int64_t>(static_cast<uint64_t>(GetLong(key)) + static_cast<uint64_t>(value));
  SetLong(key, sum);
  return sum;
}
float SecurePrefs::AddFloat(std::string_view key, float value) {
  const float sum = GetFloat(key) + value;
  SetFloat(key, sum);
  return sum;
}

void SecurePrefs::SetJson(std::string_view key, const nlohmann::json& value) {
  // An indent of -1 writes everything on one line, `true` escapes non-ASCII characters, and
  // `replace` substitutes invalid UTF-8 where the default would throw.
  Write(key, value.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
}
void SecurePrefs::SetJson(std::string_view key, JsonText text) { Write(key, text.text); }

// A missing entry and a stored empty string look the same here; HasKey tells them apart.
std::string SecurePrefs::GetString(std::string_view key) { return Read(key).value_or(std::string()); }

int32_t SecurePrefs::GetInt(std::string_view key) {
  const auto text = Read(key);
  return text ? ParseInteger<int32_t>(*text, "Int32") : 0;
}
int64_t SecurePrefs::GetLong(std::string_view key) {
  const auto text = Read(key);
  return text ? ParseInteger<int64_t>(*text, "Int64") : 0;
}
float SecurePrefs::GetFloat(std::string_view key) {
  const auto text = Read(key);
  return text ? ParseFloat(*text) : 0.0f;
}
bool SecurePrefs::GetBool(std::string_view key) {
  const auto text = Read(key);
  return text ? ParseBool(*text) : false;
}

std::optional<nlohmann::json> SecurePrefs::GetJson(std::string_view key) {
  const auto text = Read(key);
  if (!text) return std::nullopt;
  try {
    nlohmann::json j = engine::JsonReader::Parse(*text, {MaxJsonBytes, MaxJsonDepth});
    NormalizeIntegers(j);
    // A stored JSON null comes back as a null value inside the optional, unlike a missing entry,
    // which gives an empty optional.
    return j;
  } catch (const std::exception& e) {
    throw SecurePrefsError(e.what());
  }
}

bool SecurePrefs::HasKey(std::string_view key) { return Dict().contains(Encipher(key)); }

bool SecurePrefs::DeleteKey(std::string_view key) {
  if (Dict().erase(Encipher(key)) == 0) return false;
  OnChanged().Invoke();
  return true;
}

void SecurePrefs::Clear() {
  SecurePrefs::Dictionary& d = Dict();
  // Clearing an empty store changes nothing, so it raises no event.
  if (d.empty()) return;
  d.clear();
  OnChanged().Invoke();
}

engine::Event<>& SecurePrefs::OnChanged() { return S().changed; }

std::optional<std::vector<uint8_t>> SecurePrefs::Serialize() {
  if (!IsOpen()) return std::nullopt;
  const State& s = S();
  if (!s.dict) return std::nullopt;
  std::string text;
  // The map is sorted by enciphered name, so the same entries give the same text whatever order
  // they were set in. Base64 text has no line breaks, so "\n" can part the lines.
  for (const auto& [name, value] : *s.dict) {
    text += name;
    text += '\n';
    text += value;
    text += '\n';
  }
  return s.fileCipher->Encrypt(Bytes(text));
}

void SecurePrefs::Deserialize(std::span<const uint8_t> data) {
  Dictionary& d = Dict();
  // Cleared before the data is deciphered, so a file that fails at the next step leaves an empty
  // store rather than the old entries.
  d.clear();
  const std::string text = DecipherFile(data);
  // The lines are views into `text`, which must outlive them; what goes into the map is copied.
  const std::vector<std::string_view> lines = Lines(text);
  // Only a file of which every entry reads counts as read: a damaged block,
  // or a file under another file key that happens to end in valid padding,
  // gives names or values that do not decode or decipher.
  for (size_t i = 0; i < lines.size(); i += 2) {
    const bool hasValue = i + 1 < lines.size();
    try {
      // The result is dropped, as this is only a check: the map keeps the enciphered line itself.
      Decipher(lines[i]);
      // An empty value line is a name without a value, as when the line is
      // missing at the end (and as such an entry is written back).
      if (hasValue && !lines[i + 1].empty()) Decipher(lines[i + 1]);
    } catch (const SecurePrefsError& e) {
      // Also removes the pairs already taken from earlier lines, so an unreadable entry never
      // leaves half a file loaded.
      d.clear();
      throw SecurePrefsError(std::string("The save file holds an entry that cannot be read: ") + e.what());
    }
    std::string value = hasValue ? std::string(lines[i + 1]) : std::string();
    // emplace does not overwrite, so on a repeated name the first value stays and Duplicate
    // throws.
    if (!d.emplace(std::string(lines[i]), std::move(value)).second) Duplicate();
  }
}

std::map<std::string, std::optional<std::string>> SecurePrefs::DeserializeToDictionary(
    std::span<const uint8_t> data) {
  // Needs Init although the store's entries are not used, because the file cipher opens the data
  // and the value cipher reads its lines.
  const std::string text = DecipherFile(data);
  const std::vector<std::string_view> lines = Lines(text);
  std::map<std::string, std::optional<std::string>> out;
  for (size_t i = 0; i < lines.size(); i += 2) {
    std::optional<std::string> value;
    if (i + 1 < lines.size()) value = Decipher(lines[i + 1]);
    if (!out.emplace(Decipher(lines[i]), std::move(value)).second) Duplicate();
  }
  return out;
}

}  // namespace Mirel
