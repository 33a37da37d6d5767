/*
 * Plays a level in a child process and turns its output into results. Start compiles the level,
 * writes it to a fresh temporary folder and spawns the player with its output sent to files there.
 * Poll or Wait reaps the child and passes its status to Finish, which reads those files and
 * settles on Done or Failed. child_ is a live process only while state_ is Running.
 */
#include "editor/WinCheck.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "editor/EditorDocument.h"
#include "editor/LevelBench.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Storage.h"

// POSIX leaves declaring this to the program.
extern char** environ;

namespace Ombrel::Editor {

namespace fs = std::filesystem;

namespace {

void RemoveFolder(const fs::path& folder) {
  // Errors land in ec and are dropped, so a folder that cannot be removed does not stop the
  // caller.
  std::error_code ec;
  if (!folder.empty()) fs::remove_all(folder, ec);
}

}  // namespace

// The child is stopped first, so it no longer writes into the folder being removed.
WinCheck::~WinCheck() {
  Cancel();
  RemoveFolder(folder_);
}

fs::path WinCheck::DefaultProgram() {
  const fs::path data = engine::Storage::DataFolder();  // <build>/data or <prefix>/share/ombrel/data
  std::error_code ec;
  // Tried in order. For data in <prefix>/share/ombrel/data, three parents up is <prefix>, which
  // gives <prefix>/bin/bot. If none exists, the first path is returned anyway, so Start has a name
  // to report.
  for (const fs::path& p : {data.parent_path() / "tools" / "bot", data.parent_path() / "bot",
                            data.parent_path().parent_path().parent_path() / "bin" / "bot"})
    if (fs::is_regular_file(p, ec)) return p;
  return data.parent_path() / "tools" / "bot";
}

bool WinCheck::Start(const EditorDocument& doc, std::string* error, const fs::path& program, float timeLimitSeconds) {
  std::string why;
  const auto fail = [&](std::string reason) {
    if (error) *error = std::move(reason);
    return false;
  };
  if (state_ == State::Running) return fail("a play is running already");
  try {
    // Compiled only for the exception a bad level throws. A refusal here leaves the previous run's
    // results and folder as they were.
    LevelBench bench;
    bench.Compile(doc.Text(), doc.Name());  // a level the tool refuses is told here, in its words
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  RemoveFolder(folder_);
  results_.clear();
  error_.clear();
  // mkdtemp overwrites the six X's in place, so afterwards pattern holds the real folder name.
  std::string pattern = (fs::temp_directory_path() / "ombrel-wincheck-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return fail(std::string("cannot make a folder for the play: ") + std::strerror(errno));
  folder_ = pattern;
  const fs::path source = folder_ / "level.json";
  if (!engine::Storage::WriteAllText(source, doc.Text(), &why)) {
    RemoveFolder(folder_);
    folder_.clear();
    return fail(why);
  }

  const std::string programText = program.string();
  const std::string limit = std::to_string(timeLimitSeconds);
  std::vector<std::string> args = {programText, "--level-file", source.string(), "--route",
                                   "both",      "--path",       "--time-limit",  limit};
  // These pointers reach into the strings of args, which must not change or go away before the
  // spawn; envp below relies on env in the same way.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment as it is, with this program's data folder.
  std::vector<std::string> env;
  // 12 is the length of "OMBREL_DATA=". An inherited value is left out so that the one added below
  // is the only one.
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "OMBREL_DATA=", 12) != 0) env.emplace_back(*e);
  env.push_back("OMBREL_DATA=" + fs::absolute(engine::Storage::DataFolder()).string());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const std::string out = (folder_ / "out.txt").string(), err = (folder_ / "err.txt").string();
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // Files rather than pipes: the child can't block on a full pipe while nobody reads.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  // The program is taken as a path, with no search of PATH. The error comes back as the return
  // value, not in errno.
  const int rc = ::posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return fail("cannot start " + programText + ": " + std::strerror(rc));
  child_ = pid;
  state_ = State::Running;
  return true;
}

WinCheck::State WinCheck::Poll() {
  if (state_ != State::Running) return state_;
  int status = 0;
  // WNOHANG gives 0 while the child still runs; neither branch is taken then and the state stays
  // Running.
  const pid_t r = ::waitpid(child_, &status, WNOHANG);
  if (r == child_) Finish(status);
  else if (r < 0) {
    child_ = -1;
    state_ = State::Failed;
    error_ = std::string("the play was lost: ") + std::strerror(errno);
  }
  return state_;
}

WinCheck::State WinCheck::Wait() {
  if (state_ != State::Running) return state_;
  int status = 0;
  pid_t r;
  // A signal handled by this process can interrupt the wait, which is then simply resumed.
  do r = ::waitpid(child_, &status, 0);
  while (r < 0 && errno == EINTR);
  if (r == child_) {
    Finish(status);
  } else {
    child_ = -1;
    state_ = State::Failed;
    error_ = std::string("the play was lost: ") + std::strerror(errno);
  }
  return state_;
}

void WinCheck::Cancel() {
  // The check on child_ matters: kill with 0 or -1 would signal a whole group or every process it
  // may reach.
  if (state_ != State::Running || child_ <= 0) return;
  ::kill(child_, SIGKILL);
  int status = 0;
  // Reaping the killed child keeps it from staying behind as a zombie.
  while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
  }
  child_ = -1;
  state_ = State::Idle;
}

bool WinCheck::Winnable() const {
  // One won route is not enough: fewer than two results means no.
  if (state_ != State::Done || results_.size() < 2) return false;
  for (const RouteResult& r : results_)
    if (!r.won) return false;
  return true;
}

void WinCheck::Finish(int status) {
  // The child is already reaped, so its number may be given to another process and must not be
  // used again.
  child_ = -1;
  const auto out = engine::Storage::ReadAllText(folder_ / "out.txt").value_or("");
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    // A last line without a newline runs to the end of the text.
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    // Only lines that start as a JSON object can be results; other output is passed over.
    if (line.empty() || line.front() != '{') continue;
    const auto j = engine::JsonReader::TryParse(line);
    if (!j || !j->is_object()) continue;
    RouteResult r;
    r.route = j->value("route", "");
    r.won = j->value("won", false);
    r.seconds = j->value("seconds", 0.0f);
    r.alarm = j->value("alarm", false);
    r.health = j->value("health", 0.0f);
    r.note = j->value("note", "");
    if (const auto p = j->find("path"); p != j->end() && p->is_array())
      for (const auto& point : *p)
        if (point.is_array() && point.size() == 2 && point[0].is_number() && point[1].is_number())
          r.path.emplace_back(point[0].get<float>(), point[1].get<float>());
    results_.push_back(std::move(r));
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  // Results count only with exit status 0 and at least one of them read; otherwise those read so
  // far are dropped below.
  if (exited && !results_.empty()) {
    state_ = State::Done;
    return;
  }
  state_ = State::Failed;
  results_.clear();
  const auto err = engine::Storage::ReadAllText(folder_ / "err.txt").value_or("");
  std::string last;
  size_t s = 0;
  while (s < err.size()) {
    size_t e = err.find('\n', s);
    if (e == std::string::npos) e = err.size();
    // Empty lines don't replace the last one kept: "a\nb\n\n" leaves "b".
    if (e > s) last = err.substr(s, e - s);
    s = e + 1;
  }
  if (WIFSIGNALED(status))
    error_ = "the automated player stopped on signal " + std::to_string(WTERMSIG(status));
  else
    error_ = "the automated player ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  if (!last.empty()) error_ += ": " + last;
}

}  // namespace Ombrel::Editor
