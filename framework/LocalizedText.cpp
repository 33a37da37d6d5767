/*
 * Turns an ID into shown text in one place, Refresh, which every callback and setter here ends in.
 * It looks the text up, fills and cases it, then writes it and the rescaled font size to the text
 * component.
 */
#include "framework/LocalizedText.h"

#include <cctype>
#include <cmath>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "framework/Localization.h"
#include "framework/Utf8Case.h"

namespace Mirel {

void LocalizedText::Awake() {
  if (!text) text = GetComponent<engine::Text>();
}

void LocalizedText::OnEnable() { Refresh(); }

// Catches an ID or data assigned directly after OnEnable ran, since writing those fields refreshes
// nothing.
void LocalizedText::Start() { Refresh(); }

void LocalizedText::SetData(std::string_view key, std::string_view value) {
  bool found = false;
  for (Data& d : data)
    if (d.key == key) d.value = value, found = true;
  if (!found) data.push_back({std::string(key), std::string(value)});
  Refresh();
}

void LocalizedText::Refresh(int language) {
  if (lastScale == 0) lastScale = 1;
  if (ID.empty()) return;
  Localization::Data map;
  for (const Data& d : data)
    if (!map.emplace(d.key, d.value).second) {
      // A repeated key stops the refresh before anything is written, so the text keeps what it
      // showed.
      engine::Log::Error("The localized text '" + ID + "' on " + GameObject().Name() + " has the key '" + d.key +
                         "' more than once");
      return;
    }
  if (!Localization::IsReady()) {
    if (engine::Runtime::HasCurrent())
      engine::Log::Warning("Localization instance does not exist, please put assign one to an object in the scene.");
    return;
  }
  // An empty list is passed as null, not as an empty map, which would replace every placeholder by
  // nothing.
  const Localization::Data* values = data.empty() ? nullptr : &map;
  std::string shown = language < 0 ? Localization::GetText(ID, values) : Localization::GetText(ID, language, values);
  const float scale = language < 0 ? Localization::GetScale(ID) : Localization::GetScale(ID, language);
  const std::string& culture = engine::Culture::Current().name;
  // Casing follows the filling, so placeholder values are cased too.
  if (textCase == TextCase::UpperCase) shown = Utf8Case::Upper(shown, culture);
  if (textCase == TextCase::LowerCase) shown = Utf8Case::Lower(shown, culture);
  engine::Text* t = text.Get();
  if (!t) return;
  t->text = std::move(shown);
  // A size of 20 at scale 1.5 becomes 30; a later scale of 1 first divides by 1.5, giving 20
  // again. lastScale must therefore match the size on the component, and stays unchanged when
  // there is no component.
  t->fontSize = std::nearbyint(std::nearbyint(t->fontSize / lastScale) * scale);
  lastScale = scale;
}

// "  Start Game " gives "start_game"; tabs inside the content are kept.
std::string LocalizedText::DefaultID(std::string_view content) {
  size_t b = 0, e = content.size();
  while (b < e && std::isspace(static_cast<unsigned char>(content[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(content[e - 1]))) --e;
  std::string id = Utf8Case::Lower(content.substr(b, e - b));
  for (char& c : id)
    if (c == ' ') c = '_';
  return id;
}

void LocalizedText::RefreshAll(engine::Runtime& rt) {
  std::vector<LocalizedText*> found;
  for (const auto& scene : rt.Scenes())
    for (engine::Object* root : scene->RootObjects()) root->GetComponentsInChildren<LocalizedText>(found);
  // Inactive texts are skipped because OnEnable refreshes them when they return.
  for (LocalizedText* t : found)
    if (t->IsActiveAndEnabled()) t->Refresh();
}

}  // namespace Mirel
