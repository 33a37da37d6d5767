// Headless start: the real program started as a new process
// ("--headless --frames 1"), timed from the start of the process until it
// logs that level 1 "is ready". Target: under 40 ms. Every iteration also
// checks that the run then exits with status 0.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

extern char** environ;

namespace {

void BM_HeadlessStartToReady(benchmark::State& state) {
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const char* argv[] = {OMBREL_PROGRAM, "--headless", "--frames", "1", nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, OMBREL_PROGRAM, &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      state.SkipWithError("the program could not be started");
      return;
    }
    std::string log;
    bool ready = false;
    auto readyAt = start;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
      log.append(buf, static_cast<size_t>(n));
      if (!ready && log.find(" is ready") != std::string::npos) {
        ready = true;
        readyAt = std::chrono::steady_clock::now();
      }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!ready || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("the run did not get ready and exit cleanly: " + log).c_str());
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(readyAt - start).count());
  }
}
BENCHMARK(BM_HeadlessStartToReady)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
