/*
 * Sends each line to stderr unless muted, then to the sinks in the order they were added.
 * LogCapture is such a sink, storing lines from its constructor until its destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

namespace engine {
namespace {
struct LogState {
  std::vector<std::pair<int, Log::Sink>> sinks;
  int nextId = 1;
  bool toStderr = true;
};
LogState& State() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static LogState s;
  return s;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  if (s.toStderr) {
    const char* tag = level == LogLevel::Info ? "info" : level == LogLevel::Warning ? "warning" : "error";
    // The view need not end in a null character, so its length limits the print.
    std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(line.size()), line.data());
  }
  // Copy so a sink may add or remove sinks while it is called.
  const auto sinks = s.sinks;
  for (const auto& [id, sink] : sinks) sink(level, line);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  s.sinks.emplace_back(s.nextId, std::move(sink));
  // Ids count up from 1, and a removed sink's id is not handed out again.
  return s.nextId++;
}

void Log::RemoveSink(int id) {
  auto& v = State().sinks;
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it->first == id) {
      v.erase(it);
      return;
    }
}

void Log::SetStderr(bool on) { State().toStderr = on; }

LogCapture::LogCapture() {
  // The text is copied because the view may not outlast the call. The lambda holds this, so the
  // destructor has to remove the sink.
  id_ = Log::AddSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& l : lines_)
    if (l.text.find(text) != std::string::npos) return true;
  return false;
}
bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}
int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level;
  return n;
}

}  // namespace engine
