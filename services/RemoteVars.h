#pragma once
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {
template <typename T>
class PerRuntime;
}

namespace Vey {

// Raised by Get when a variable's text does not read as the type asked for.
class RemoteVarsFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Named tuning values that the remote configuration may override (static
// calls onto the current Runtime's registry, one per run of the game, usable
// before any component exists; main thread only).
// Each variable is registered once with a typed default and held as text:
// the value stored in the secure store under "RemoteVars_<id>" (the last one
// the server sent) wins over the default; Load refreshes every variable and
// stores it. Numbers are written and read in the current culture's format.
// Supported types: int32_t, int64_t, float, std::string. A text from the
// server or the store that does not read as the variable's type is refused
// with a warning and the default is kept.
class RemoteVars {
 public:
  static constexpr const char* PrefsRemoteVarsFormat = "RemoteVars_{0}";
  using LoadCallback = std::function<std::string(const std::string& id, const std::string& currentValue)>;

  static std::string GetSecurePrefsKey(std::string_view id);

  // Throws std::invalid_argument when the id is registered already (the
  // first registration stays).
  template <typename T>
  static void Add(std::string_view id, const T& defaultValue) {
    AddText(id, ToText(defaultValue), KindOf<T>());
  }
  // The value as T; T{} (and an error line) for an unregistered id. Throws
  // RemoteVarsFormatError when the text is no T.
  template <typename T>
  static T Get(std::string_view id) {
    const std::string* text = Find(id);
    if (!text) {
      LogMissing(id);
      return T{};
    }
    return FromText<T>(id, *text);
  }
  // Sets the value here and in the store; an unregistered id is an error
  // line and nothing else.
  template <typename T>
  static void ForceSet(std::string_view id, const T& value) {
    SetText(id, ToText(value));
  }
  // Asks `callback` for each variable's new text (in registration order,
  // over the ids registered when it starts) and stores it. Before the secure
  // store is initialised: an error line, nothing changes.
  static void Load(const LoadCallback& callback);

  static bool Has(std::string_view id) { return Find(id) != nullptr; }
  // The registered ids and texts in registration order (none without a
  // running Runtime).
  static const std::vector<std::pair<std::string, std::string>>& Vars();

 private:
  enum class Kind { Int32, Int64, Float, Text };
  struct Info {
    Kind kind;
    std::string defaultText;
  };
  template <typename T>
  static constexpr Kind KindOf() {
    if constexpr (std::is_same_v<T, int32_t>) return Kind::Int32;
    else if constexpr (std::is_same_v<T, int64_t>) return Kind::Int64;
    else if constexpr (std::is_same_v<T, float>) return Kind::Float;
    else return Kind::Text;
  }
  // The text itself when it reads as the variable's type, else its default
  // (with a warning naming where the text came from).
  static std::string Checked(size_t index, std::string text, std::string_view from);

  static const std::string* Find(std::string_view id);
  static void AddText(std::string_view id, std::string text, Kind kind);
  static void SetText(std::string_view id, std::string text);
  static void LogMissing(std::string_view id);

  static std::string ToText(int32_t v) { return std::to_string(v); }
  static std::string ToText(int64_t v) { return std::to_string(v); }
  static std::string ToText(float v);
  static std::string ToText(const std::string& v) { return v; }
  static std::string ToText(const char* v) { return v; }

  static int64_t ParseInteger(std::string_view id, const std::string& text, int64_t min, int64_t max);
  static float ParseFloat(std::string_view id, const std::string& text);
  template <typename T>
  static T FromText(std::string_view id, const std::string& text) {
    if constexpr (std::is_same_v<T, std::string>) {
      return text;
    } else if constexpr (std::is_same_v<T, float>) {
      return ParseFloat(id, text);
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return static_cast<int32_t>(ParseInteger(id, text, INT32_MIN, INT32_MAX));
    } else {
      static_assert(std::is_same_v<T, int64_t>, "RemoteVars holds int32_t, int64_t, float or std::string");
      return ParseInteger(id, text, INT64_MIN, INT64_MAX);
    }
  }

  struct Registry {
    std::vector<std::pair<std::string, std::string>> dict;
    std::vector<Info> info;  // beside dict, index for index
  };
  static const engine::PerRuntime<Registry>& Registries();
  // The current Runtime's, made on first use.
  static Registry& Current();
};

}  // namespace Vey
