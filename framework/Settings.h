#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Mirel {

// A data asset of named values in three lists (strings, 32-bit integers,
// floats), edited as a JSON file in the data folder:
//   {"strings": [{"name": "a", "value": "x"}], "ints": [...], "floats": [...]}
// Each list may be absent. Names are matched exactly; the three kinds have
// separate name spaces, and within one list a later item replaces an earlier
// one of the same name. Lookups of a missing name give none, 0 or 0.
class Settings {
 public:
  template <typename T>
  struct Item {
    std::string name;
    T value{};
  };
  using StringItem = Item<std::string>;
  using IntItem = Item<int32_t>;
  using FloatItem = Item<float>;

  std::vector<StringItem> strings;
  std::vector<IntItem> ints;
  std::vector<FloatItem> floats;

  // Rebuilds the three indexes from the lists (at load, and whenever the
  // lists were edited).
  void OnEnable();

  std::optional<std::string> GetString(const std::string& name) const;
  int32_t GetInt(const std::string& name) const;
  float GetFloat(const std::string& name) const;

  // Reads and indexes an asset file. Throws std::runtime_error naming the
  // file and the reason (unreadable, not JSON, an item without a name or
  // with a value of the wrong kind, an integer outside 32 bits).
  static std::shared_ptr<Settings> Load(const std::filesystem::path& file);
  // The game's asset, "Config/settings.json" in the data folder.
  static constexpr const char* DefaultPath = "Config/settings.json";
  static std::shared_ptr<Settings> LoadDefault();

 private:
  std::unordered_map<std::string, std::string> stringDict_;
  std::unordered_map<std::string, int32_t> intDict_;
  std::unordered_map<std::string, float> floatDict_;
};

}  // namespace Mirel
