/*
 * Loads a localization asset from JSON, keeps one enabled per Runtime and answers text and scale
 * lookups by id. Load only builds and checks an asset; Enable makes it current in its first
 * language. A language change goes through Select, which rebuilds the id dictionary that the
 * lookups without a language index read, then tells the texts and listeners. Most static calls go
 * through Ready and throw std::logic_error while no asset is enabled; Languages, Instance and
 * IsReady can be asked at any time.
 */
#include "framework/Localization.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "framework/JsonAsset.h"
#include "framework/LocalizedText.h"

namespace Mirel {
namespace {

// The enabled asset of each Runtime.
const engine::PerRuntime<std::shared_ptr<Localization>> g_enabled;

// The current Runtime's enabled asset, or null.
Localization* Enabled() {
  const std::shared_ptr<Localization>* e = g_enabled.Find();
  return e ? e->get() : nullptr;
}

// ASCII only, so a placeholder name with an accented letter or a hyphen does not match and stays
// in the text as written.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// A placeholder "{{name}}" starting at `i`: the length of the whole match
// and the name's span, or 0.
size_t MatchPlaceholder(std::string_view s, size_t i, std::string_view& name) {
  if (s.compare(i, 2, "{{") != 0) return 0;
  size_t j = i + 2;
  while (j < s.size() && IsWordChar(s[j])) ++j;
  // Refuses an empty name, "{{}}", and a name not directly followed by "}}", such as "{{a b}}".
  if (j == i + 2 || s.compare(j, 2, "}}") != 0) return 0;
  name = s.substr(i + 2, j - i - 2);
  // For "{{name}}" at i = 0, j stops at 6 and the length is 8.
  return j + 2 - i;
}

void WarnMissing(const std::string& id) { engine::Log::Warning("String with ID " + id + " does not exist."); }

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
  JsonAsset::Fail(file, "localization", why);
}

}  // namespace

std::unordered_map<std::string, Localization::Item> Localization::Language::Dictionary() const {
  std::unordered_map<std::string, Item> d;
  // When an id occurs twice, the later item replaces the earlier one.
  for (const Item& i : items) d[i.id] = i;
  return d;
}

// Stops at the first fault by throwing, so a caller never gets a partly read asset. Messages give
// the zero-based positions of the language and item. "code", "items" and "scale" may be absent,
// leaving an empty code, no items and a scale of 1.
std::shared_ptr<Localization> Localization::Load(const std::filesystem::path& file) {
  using nlohmann::json;
  const json doc = JsonAsset::Read(file, "localization");
  if (!doc.is_object() || !doc.contains("languages") || !doc["languages"].is_array())
    Fail(file, "has no \"languages\" array");
  auto asset = std::make_shared<Localization>();
  for (size_t l = 0; l < doc["languages"].size(); ++l) {
    const json& lj = doc["languages"][l];
    const std::string where = "language " + std::to_string(l);
    if (!lj.is_object() || !lj.contains("name") || !lj["name"].is_string()) Fail(file, where + " has no \"name\"");
    Language lang;
    lang.name = lj["name"].get<std::string>();
    if (lj.contains("code")) {
      if (!lj["code"].is_string()) Fail(file, where + " has a \"code\" that is not a text");
      lang.code = lj["code"].get<std::string>();
    }
    if (lj.contains("items")) {
      if (!lj["items"].is_array()) Fail(file, where + " (" + lang.name + ") has \"items\" that are not an array");
      for (size_t i = 0; i < lj["items"].size(); ++i) {
        const json& ij = lj["items"][i];
        const std::string at = where + " (" + lang.name + "), item " + std::to_string(i);
        if (!ij.is_object() || !ij.contains("id") || !ij["id"].is_string() || !ij.contains("text") ||
            !ij["text"].is_string())
          Fail(file, at + " needs an \"id\" and a \"text\"");
        Item item{ij["id"].get<std::string>(), ij["text"].get<std::string>(), 1.0f};
        if (ij.contains("scale")) {
          if (!ij["scale"].is_number()) Fail(file, at + " (\"" + item.id + "\") has a scale that is not a number");
          item.scale = ij["scale"].get<float>();
          // Written as a negated comparison so that NaN, which compares false with everything, is
          // refused along with zero and negative values.
          if (!(item.scale > 0) || !std::isfinite(item.scale))
            Fail(file, at + " (\"" + item.id + "\") needs a scale above 0");
        }
        lang.items.push_back(std::move(item));
      }
    }
    asset->languages.push_back(std::move(lang));
  }
  return asset;
}

// Starts from the first language each time, even if the asset was enabled before in another. A
// null asset leaves none enabled and returns without refreshing the texts. An asset without
// languages is accepted, with an empty dictionary.
void Localization::Enable(std::shared_ptr<Localization> asset) {
  std::shared_ptr<Localization>& enabled = g_enabled.Get();
  enabled = std::move(asset);
  if (!enabled) return;
  enabled->currentLanguage_ = 0;
  enabled->itemDict_.clear();
  if (!enabled->languages.empty()) enabled->itemDict_ = enabled->languages[0].Dictionary();
  RefreshTexts();
}

void Localization::Disable(const Localization* asset) {
  std::shared_ptr<Localization>* enabled = g_enabled.Find();
  // Compares identity, so disabling an asset that has since been replaced leaves its successor
  // enabled.
  if (enabled && enabled->get() == asset) enabled->reset();
}

const Localization* Localization::Instance() { return Enabled(); }

bool Localization::IsReady() { return Enabled() != nullptr; }

// The reference is valid only while the asset stays enabled or is otherwise owned.
Localization& Localization::Ready() {
  Localization* enabled = Enabled();
  if (!enabled) throw std::logic_error("No localization asset is enabled");
  return *enabled;
}

const Localization::Language& Localization::LanguageAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= languages.size())
    throw std::out_of_range("Language " + std::to_string(index) + " is outside the " +
                            std::to_string(languages.size()) + " languages of the localization asset");
  return languages[index];
}

std::vector<std::string> Localization::Languages() {
  std::vector<std::string> names;
  const Localization* enabled = Enabled();
  if (!enabled) return names;
  for (const Language& l : enabled->languages) names.push_back(l.name);
  return names;
}

void Localization::Select(int index) {
  // LanguageAt throws on a bad index before anything is assigned, so a failed change keeps the
  // current language and its dictionary. The refresh comes last because texts and listeners may
  // look up the new strings.
  itemDict_ = LanguageAt(index).Dictionary();
  currentLanguage_ = index;
  RefreshTexts();
}

void Localization::ChangeLanguage(int index) { Ready().Select(index); }

void Localization::ChangeLanguage(std::string_view name) {
  Localization& l = Ready();
  // An unknown name selects the first language instead of failing. With no languages at all,
  // Select throws std::out_of_range.
  int index = 0;
  for (size_t i = 0; i < l.languages.size(); ++i)
    if (l.languages[i].name == name) {
      index = static_cast<int>(i);
      break;
    }
  l.Select(index);
}

void Localization::NextLanguage() {
  Localization& l = Ready();
  int index = l.currentLanguage_ + 1;
  if (static_cast<size_t>(index) >= l.languages.size()) index = 0;
  l.Select(index);
}

int Localization::CurrentLanguage() { return Ready().currentLanguage_; }

std::string Localization::GetCurrentLanguageName() {
  Localization& l = Ready();
  return l.LanguageAt(l.currentLanguage_).name;
}

// Looks only in the first language, which serves as the reference for which ids exist; the current
// language may still lack the id.
bool Localization::HasID(const std::string& id) {
  Localization& l = Ready();
  if (l.languages.empty()) return false;
  for (const Item& i : l.languages[0].items)
    if (i.id == id) return true;
  return false;
}

// Judged by the first language's text as well, whichever language is current. An unknown id gives
// false.
bool Localization::IsDataRequired(const std::string& id) {
  Localization& l = Ready();
  if (l.languages.empty()) return false;
  const auto d = l.languages[0].Dictionary();
  auto it = d.find(id);
  return it != d.end() && HasPlaceholder(it->second.text);
}

// A missing id is returned as the text itself, after a warning, so it shows up on screen. With
// null data, placeholders are left as written; with an empty map, they are removed.
std::string Localization::GetText(const std::string& id, const Data* data) {
  Localization& l = Ready();
  auto it = l.itemDict_.find(id);
  if (it == l.itemDict_.end()) {
    WarnMissing(id);
    return id;
  }
  return data ? Fill(it->second.text, *data) : it->second.text;
}

std::string Localization::GetText(const std::string& id, int languageIndex, const Data* data) {
  // Builds that language's whole dictionary on each call, which costs far more than the lookup in
  // the current language. The current language stays as it is.
  const auto d = Ready().LanguageAt(languageIndex).Dictionary();
  auto it = d.find(id);
  if (it == d.end()) {
    // This overload also works with no current Runtime, and then skips the warning.
    if (engine::Runtime::HasCurrent()) WarnMissing(id);
    return id;
  }
  return data ? Fill(it->second.text, *data) : it->second.text;
}

// An unknown id gets the neutral scale 1 without a warning.
float Localization::GetScale(const std::string& id) {
  Localization& l = Ready();
  auto it = l.itemDict_.find(id);
  return it == l.itemDict_.end() ? 1.0f : it->second.scale;
}

float Localization::GetScale(const std::string& id, int languageIndex) {
  const auto d = Ready().LanguageAt(languageIndex).Dictionary();
  auto it = d.find(id);
  return it == d.end() ? 1.0f : it->second.scale;
}

bool Localization::HasPlaceholder(std::string_view text) {
  std::string_view name;
  for (size_t i = 0; i < text.size(); ++i)
    if (MatchPlaceholder(text, i, name)) return true;
  return false;
}

// Copies the text in one pass, replacing each placeholder by its value, or by nothing when data
// lacks the name. "Hi {{name}}{{x}}!" with name = "Ann" gives "Hi Ann!". Inserted values are not
// scanned again, so a value containing "{{name}}" cannot cause a loop.
std::string Localization::Fill(std::string_view text, const Data& data) {
  std::string out;
  out.reserve(text.size());
  std::string_view name;
  for (size_t i = 0; i < text.size();) {
    if (const size_t n = MatchPlaceholder(text, i, name)) {
      auto it = data.find(std::string(name));
      if (it != data.end()) out += it->second;
      i += n;
    } else {
      // Moves on by one character, so an unmatched "{{" is kept and a placeholder starting at its
      // second brace is still found.
      out += text[i++];
    }
  }
  return out;
}

void Localization::RefreshTexts() {
  // Texts are refreshed before the listeners run, so these find them already in the new language.
  // Without a current Runtime, only the listeners are told.
  if (engine::Runtime::HasCurrent()) LocalizedText::RefreshAll(engine::Runtime::Current());
  onLanguageChanged.Invoke();
}

}  // namespace Mirel
