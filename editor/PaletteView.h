#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Object;
}

namespace Ombrel::Editor {

// The palette: one button per item template, with its drawn icon and name,
// in as many columns as its panel is wide, the cells as large (up to kCell)
// as lets every one fit. A click picks the template to
// place (a second click on it, or Drop, puts it back); the picked one is
// lit.
class PaletteView : public engine::Component {
 public:
  static constexpr float kCell = 92;

  std::function<void(const std::string&)> onPick;  // empty name: none picked

  void SetTemplates(std::vector<std::string> names);
  const std::vector<std::string>& Templates() const { return names_; }
  void Pick(const std::string& name);
  void Drop() { Pick(""); }
  const std::string& Picked() const { return picked_; }

  void Update() override;

 private:
  void Rebuild();
  std::vector<std::string> names_;
  std::string picked_;
  bool dirty_ = true;
  float builtWidth_ = -1, builtHeight_ = -1;
};

}  // namespace Ombrel::Editor
