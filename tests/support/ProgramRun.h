#pragma once
#include <string>

namespace testing_support {

// A program run through the shell to its end: its exit status (-1 when it
// did not exit normally) and everything it wrote to stdout and stderr.
struct ProgramRun {
  int code = -1;
  std::string output;

  // The last line of the output without its newline; "" for none.
  std::string LastLine() const;
  // Runs `command` (a shell command line; stderr is taken too).
  static ProgramRun Of(const std::string& command);
};

}  // namespace testing_support
