#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <cstddef>
#include <iterator>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"

namespace Mirel {

// Raised by the store: a save file that cannot be deciphered or holds a name
// twice, a value that is not Base64, does not decipher or does not parse as
// the type asked for, or any use before Init.
class SecurePrefsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// JSON text the caller has already written, for SetJson.
struct JsonText {
  std::string_view text;
};

// The game's encrypted key-value store, one per Runtime (the calls are
// static and reach the current Runtime's store; main thread only). Without
// a running Runtime it reads as not initialised. Every
// entry is held enciphered, name and value alike, as Base64 of AES-ECB-PKCS#7
// under the value key; every get deciphers, every set enciphers. The same
// name and value give the same stored text on every run and device with the
// same key. The store does no file I/O: Serialize gives the save file's
// bytes, Deserialize takes them.
//
// Save file: one line per enciphered name and one per enciphered value,
// alternating, each ending in "\n", as UTF-8, enciphered as one message with
// AES-ECB-PKCS#7 under the file key; no header, length or checksum.
//
// Typed values are kept as text: integers in decimal, floats in the current
// culture's number format (shortest text that reads back the same float),
// bools "True"/"False". A missing entry reads as "", 0, 0, 0, false, or no
// JSON. A stored value that is unreadable or not of the type asked for throws
// SecurePrefsError and leaves the entry as it is.
//
// Every change of the entries (a set that stores another text, a delete
// that removes one, a clear of a non-empty store) raises OnChanged, so the
// owner of the save file can write it after any change; loading a file
// raises nothing.
class SecurePrefs {
 public:
  // GetJson refuses stored JSON longer or nested deeper than this.
  static constexpr size_t MaxJsonBytes = 1 << 20;
  static constexpr int MaxJsonDepth = 64;

  // Enciphered name -> enciphered value.
  using Dictionary = std::map<std::string, std::string>;

  // The names of a Dictionary, a live view: it sees entries added and
  // removed after it was made, and its iterators are the map's.
  class KeyView {
   public:
    class iterator {
     public:
      using iterator_category = std::bidirectional_iterator_tag;
      using value_type = std::string;
      using difference_type = std::ptrdiff_t;
      using pointer = const std::string*;
      using reference = const std::string&;
      iterator() = default;
      explicit iterator(Dictionary::const_iterator it) : it_(it) {}
      reference operator*() const { return it_->first; }
      pointer operator->() const { return &it_->first; }
      iterator& operator++() { return ++it_, *this; }
      iterator operator++(int) { return iterator(it_++); }
      iterator& operator--() { return --it_, *this; }
      iterator operator--(int) { return iterator(it_--); }
      bool operator==(const iterator& o) const { return it_ == o.it_; }

     private:
      Dictionary::const_iterator it_;
    };
    explicit KeyView(const Dictionary& d) : d_(&d) {}
    iterator begin() const { return iterator(d_->begin()); }
    iterator end() const { return iterator(d_->end()); }
    size_t size() const { return d_->size(); }
    bool empty() const { return d_->empty(); }

   private:
    const Dictionary* d_;
  };

  static bool IsInitialized();
  // The enciphered names of all entries, a live view (empty before Init).
  static KeyView Keys();

  // Starts an empty store under the two keys (each 16, 24 or 32 bytes of
  // UTF-8). A key of another length throws std::invalid_argument and leaves
  // the store as it was. Calling it again starts over empty. The store and
  // its keys go with the Runtime.
  static void Init(std::string_view key, std::string_view serializeKey);

  static void SetString(std::string_view key, std::string_view value);
  static void SetInt(std::string_view key, int32_t value);
  static void SetLong(std::string_view key, int64_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetBool(std::string_view key, bool value);
  // Add the amount to the stored value (0 when missing), store and return the sum.
  static int32_t AddInt(std::string_view key, int32_t value);
  static int64_t AddLong(std::string_view key, int64_t value);
  static float AddFloat(std::string_view key, float value);
  // Stores the value as JSON text: non-ASCII and control characters as
  // lower-case \u escapes (short escapes where JSON has them), integers in
  // decimal, doubles in the shortest form that reads back the same.
  static void SetJson(std::string_view key, const nlohmann::json& value);
  static void SetJson(std::string_view key, JsonText text);

  static std::string GetString(std::string_view key);
  static int32_t GetInt(std::string_view key);
  static int64_t GetLong(std::string_view key);
  static float GetFloat(std::string_view key);
  static bool GetBool(std::string_view key);
  // Objects, arrays, strings, 64-bit integers (numbers without a point),
  // doubles, booleans and null; nothing for a missing entry.
  static std::optional<nlohmann::json> GetJson(std::string_view key);

  static bool HasKey(std::string_view key);
  // True if there was an entry.
  static bool DeleteKey(std::string_view key);
  static void Clear();

  // The save file's bytes; nothing before Init.
  static std::optional<std::vector<uint8_t>> Serialize();
  // Clears the store, then fills it from a save file. Throws SecurePrefsError
  // if the data does not decipher or any entry's name or value does not
  // decode and decipher (the store is then empty), or if it holds a name
  // twice (the store then holds the pairs read before it). A name whose value
  // line is missing (at the end) or empty is an entry without a value.
  static void Deserialize(std::span<const uint8_t> data);
  // Reads a save file into a new map of deciphered names and values, leaving
  // the store alone; a name without a value line maps to nothing. Throws as
  // Deserialize.
  static std::map<std::string, std::optional<std::string>> DeserializeToDictionary(std::span<const uint8_t> data);

  // Raised after every change of the entries (main thread); the current
  // Runtime's event (std::logic_error without one).
  static engine::Event<>& OnChanged();
};

}  // namespace Mirel
