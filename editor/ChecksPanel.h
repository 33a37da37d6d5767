#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Ombrel::Editor {

// The list of the level's problems (what the level tool refuses, what makes
// the level unplayable). A click on a line that names an item selects it.
class ChecksPanel : public engine::Component {
 public:
  struct Line {
    std::string text;
    long long item = -1;  // the item it is about; -1 for the whole level
    bool error = true;    // false: a warning
  };
  static constexpr size_t kMaxShown = 8;

  std::function<void(long long item)> onSelect;

  void SetLines(std::vector<Line> lines);
  const std::vector<Line>& Lines() const { return lines_; }
  void Update() override;

 private:
  void Rebuild();
  std::vector<Line> lines_;
  bool dirty_ = true;
};

}  // namespace Ombrel::Editor
