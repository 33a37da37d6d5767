// Start-up: the real program started as a new process and timed from the
// start of the process until it logs that level 1 "is ready":
//   BM_HeadlessStartToReady  "--headless --frames 1". Target: under 40 ms.
//   BM_WindowedStartToReady  a window ("--frames 1", SDL's offscreen video
//                            driver and dummy sound driver, software GL),
//                            with "first_frame_ms", until the renderer has
//                            come up for the first frame. Target: the first
//                            frame within 150 ms.
// Every iteration also checks that the run then exits with status 0.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the program with `argv` once; the seconds from its start until each
// marker first shows in its log (negative for a marker that never shows).
// False when it could not be run or did not exit with status 0.
bool RunOnce(const char* const argv[], double& untilReady, double& untilFrame, std::string& log) {
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, OMBREL_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return false;
  }
  untilReady = untilFrame = -1;
  char buf[4096];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
    log.append(buf, static_cast<size_t>(n));
    const double now = std::chrono::duration<double>(Clock::now() - start).count();
    if (untilReady < 0 && log.find(" is ready") != std::string::npos) untilReady = now;
    if (untilFrame < 0 && log.find("GL renderer:") != std::string::npos) untilFrame = now;
  }
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_HeadlessStartToReady(benchmark::State& state) {
  const char* argv[] = {OMBREL_PROGRAM, "--headless", "--frames", "1", nullptr};
  for (auto _ : state) {
    double ready = -1, frame = -1;
    std::string log;
    if (!RunOnce(argv, ready, frame, log) || ready < 0) {
      state.SkipWithError(("the run did not get ready and exit cleanly: " + log).c_str());
      return;
    }
    state.SetIterationTime(ready);
  }
}
BENCHMARK(BM_HeadlessStartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_WindowedStartToReady(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const char* argv[] = {OMBREL_PROGRAM, "--frames", "1", nullptr};
  double frames = 0;
  long runs = 0;
  for (auto _ : state) {
    double ready = -1, frame = -1;
    std::string log;
    if (!RunOnce(argv, ready, frame, log) || ready < 0 || frame < 0) {
      state.SkipWithError(("the windowed run did not draw and exit cleanly: " + log).c_str());
      return;
    }
    state.SetIterationTime(ready);
    frames += frame;
    ++runs;
  }
  state.counters["first_frame_ms"] = 1000 * frames / static_cast<double>(runs ? runs : 1);
}
BENCHMARK(BM_WindowedStartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
