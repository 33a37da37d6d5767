#include "editor/WinCheck.h"

// In a page no other program can be started: the check is refused with the
// reason, and the editor shows it in the report.

namespace Ombrel::Editor {

WinCheck::~WinCheck() = default;

std::filesystem::path WinCheck::DefaultProgram() { return {}; }

bool WinCheck::Start(const EditorDocument&, std::string* error, const std::filesystem::path&, float) {
  if (error) *error = "the check runs in the desktop editor";
  state_ = State::Idle;
  return false;
}

WinCheck::State WinCheck::Poll() { return state_; }

WinCheck::State WinCheck::Wait() { return state_; }

void WinCheck::Cancel() { child_ = -1; }

bool WinCheck::Winnable() const { return false; }

void WinCheck::Finish(int) {}

}  // namespace Ombrel::Editor
