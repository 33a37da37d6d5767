/*
 * Loads named values from a JSON file into three lists and answers lookups from hash maps built
 * over them. Load checks the document, fills each list through ReadList, then calls OnEnable, and
 * only that last step makes the values visible to the getters. The lists and the maps are separate
 * copies, so an edited list changes no lookup until OnEnable runs again.
 */
#include "framework/Settings.h"

#include <stdexcept>

#include "engine/storage/Storage.h"
#include "framework/JsonAsset.h"

namespace Mirel {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
  JsonAsset::Fail(file, "settings", why);
}

template <typename T, typename Check>
void ReadList(const json& doc, const char* key, std::vector<Settings::Item<T>>& out,
              const std::filesystem::path& file, Check valueOk) {
  if (!doc.contains(key)) return;
  const json& list = doc[key];
  if (!list.is_array()) Fail(file, std::string("has a \"") + key + "\" that is not an array");
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    const std::string where = std::string("\"") + key + "\"[" + std::to_string(i) + "]";
    // The order of these tests matters: operator[] on a const json value needs an object that
    // holds the key, so each access follows its check.
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
      Fail(file, "item " + where + " has no \"name\" text");
    if (!e.contains("value") || !valueOk(e["value"]))
      Fail(file, "item " + where + " (\"" + e["name"].get<std::string>() + "\") has no value of its list's kind");
    out.push_back({e["name"].get<std::string>(), e["value"].get<T>()});
  }
}

}  // namespace

void Settings::OnEnable() {
  // Emptied first, or a name taken out of a list would still be found.
  stringDict_.clear();
  intDict_.clear();
  floatDict_.clear();
  for (const auto& i : strings) stringDict_[i.name] = i.value;
  for (const auto& i : ints) intDict_[i.name] = i.value;
  for (const auto& i : floats) floatDict_[i.name] = i.value;
}

std::optional<std::string> Settings::GetString(const std::string& name) const {
  auto it = stringDict_.find(name);
  if (it == stringDict_.end()) return std::nullopt;
  return it->second;
}

int32_t Settings::GetInt(const std::string& name) const {
  auto it = intDict_.find(name);
  return it == intDict_.end() ? 0 : it->second;
}

float Settings::GetFloat(const std::string& name) const {
  auto it = floatDict_.find(name);
  return it == floatDict_.end() ? 0.0f : it->second;
}

std::shared_ptr<Settings> Settings::Load(const std::filesystem::path& file) {
  const json doc = JsonAsset::Read(file, "settings");
  if (!doc.is_object()) Fail(file, "is not a JSON object");
  auto s = std::make_shared<Settings>();
  ReadList(doc, "strings", s->strings, file, [](const json& v) { return v.is_string(); });
  ReadList(doc, "ints", s->ints, file, [](const json& v) {
    if (!v.is_number_integer()) return false;
    const int64_t x = v.get<int64_t>();
    // A non-negative number is parsed as unsigned and compared as such: 18446744073709551615 would
    // read as -1 in `x` and pass the signed range.
    return v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX : x >= INT32_MIN && x <= INT32_MAX;
  });
  // Whole numbers are accepted too, so 2 is stored as 2.0f.
  ReadList(doc, "floats", s->floats, file, [](const json& v) { return v.is_number(); });
  s->OnEnable();
  return s;
}

std::shared_ptr<Settings> Settings::LoadDefault() { return Load(engine::Storage::DataFolder() / DefaultPath); }

}  // namespace Mirel
