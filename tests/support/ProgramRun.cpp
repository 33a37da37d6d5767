/*
 * Runs a shell command over a pipe, collects its merged output until the stream ends and then
 * turns the wait status into an exit code.
 */
#include "support/ProgramRun.h"

#include <sys/wait.h>

#include <cstdio>

namespace testing_support {

std::string ProgramRun::LastLine() const {
  const size_t end = output.find_last_not_of('\n');
  if (end == std::string::npos) return "";
  // For "a\nb\n", end is 2 and start is 1, giving "b".
  const size_t start = output.rfind('\n', end);
  const size_t from = start == std::string::npos ? 0 : start + 1;
  return output.substr(from, end - from + 1);
}

ProgramRun ProgramRun::Of(const std::string& command) {
  ProgramRun run;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, n);
  const int status = pclose(p);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace testing_support
