#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Ombrel::Editor {

// The answer to "Can it be won?": a title (running, or the verdict) and one
// line per route (won or lost, time, alarm, health left), with a close
// button. The stealth route's path is drawn on the level by the view.
class WinReportPanel : public engine::Component {
 public:
  struct Line {
    std::string text;
    bool good = true;
  };
  std::function<void()> onClose;

  void SetReport(std::string title, std::vector<Line> lines);
  const std::string& Title() const { return title_; }
  const std::vector<Line>& Lines() const { return lines_; }
  void Update() override;

 private:
  void Rebuild();
  std::string title_;
  std::vector<Line> lines_;
  bool dirty_ = true;
};

}  // namespace Ombrel::Editor
