/*
 * Lays out the template buttons as a centred grid that is rebuilt lazily. SetTemplates and Pick
 * only mark it dirty; Update rebuilds it on its next run, and also whenever the panel's size
 * differs from the one last built for. Full names are kept for picking and reporting, and the
 * short ones serve as labels only.
 */
#include "editor/PaletteView.h"

#include <algorithm>

#include "editor/EditorWidgets.h"
#include "editor/TemplateIcons.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace Ombrel::Editor {
using W = EditorWidgets;
using engine::Vec2;

namespace {
// A name that fits under an icon: the long names of the shipped templates
// said short, any other cut.
std::string ShortName(const std::string& name) {
  static const std::pair<const char*, const char*> kShort[] = {
      {"SurveillanceCamera", "Camera"}, {"WallHorizontal", "Wall ---"}, {"WallVertical", "Wall |"},
      {"LaserTriple", "Laser x3"},      {"GuardMelee", "Guard"},        {"GuardRange", "Gunner"},
      {"PlayerSpawn", "Spawn"},         {"Waypoints", "Route"}};
  for (const auto& [full, shortName] : kShort)
    if (name == full) return shortName;
  // At most 10 characters come out: an 11-letter "Thermometer" becomes "Thermomet.".
  return name.size() <= 10 ? name : name.substr(0, 9) + ".";
}
}  // namespace

void PaletteView::SetTemplates(std::vector<std::string> names) {
  names_ = std::move(names);
  dirty_ = true;
}

void PaletteView::Pick(const std::string& name) {
  // An empty name gives an empty pick whatever was picked before, which is what Drop relies on;
  // onPick is called even then.
  picked_ = (name == picked_) ? std::string() : name;
  dirty_ = true;
  if (onPick) onPick(picked_);
}

void PaletteView::Update() {
  const Vec2 size = engine::UiRect::Of(GameObject()).Size();
  if (size.x != builtWidth_ || size.y != builtHeight_) dirty_ = true;
  if (dirty_) Rebuild();
}

void PaletteView::Rebuild() {
  dirty_ = false;
  builtWidth_ = engine::UiRect::Of(GameObject()).Size().x;
  W::Clear(GameObject());
  // The largest cell (up to kCell) at which every template fits the panel.
  const float height = engine::UiRect::Of(GameObject()).Size().y;
  const int n = static_cast<int>(names_.size());
  float cell = kCell;
  int columns = 1;
  // For 5 names in a panel 200 wide and 250 high, 92 gives 2 columns and 3 rows, 284 high; the
  // cell shrinks to 80, where 3 rows take 248. If nothing fits, it ends at 40 with the columns
  // worked out for 42.
  for (; cell > 40; cell -= 2) {
    columns = std::max(1, static_cast<int>((builtWidth_ - 8) / cell));
    const int rows = (n + columns - 1) / columns;
    if (rows * cell + 8 <= height) break;
  }
  builtHeight_ = height;
  const float start = (builtWidth_ - columns * cell) * 0.5f;
  for (size_t i = 0; i < names_.size(); ++i) {
    // A copy for the click handler, which would otherwise refer into names_ after SetTemplates has
    // replaced it.
    const std::string name = names_[i];
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    engine::Button& b = W::Button(GameObject(), ShortName(name), [this, name] { Pick(name); },
                                  name == picked_ ? W::kAccentColor : W::kButtonColor, TemplateIcons::For(name));
    b.GameObject().SetName("Palette " + name);
    // Each button is 6 smaller than its cell, leaving a gap of 6 between neighbours.
    W::Place(b.GameObject(), Vec2(0, 1), Vec2(0, 1), Vec2(cell - 6, cell - 6),
             Vec2(start + col * cell + 3, -4 - row * cell));
  }
}

}  // namespace Ombrel::Editor
