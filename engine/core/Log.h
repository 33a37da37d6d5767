#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// The engine's log: plain text lines at information, warning or error level,
// written to stderr (unless muted) and to every sink added (tests read those).
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void Info(std::string_view line) { Write(LogLevel::Info, line); }
  static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
  static void Error(std::string_view line) { Write(LogLevel::Error, line); }
  static void Write(LogLevel level, std::string_view line);
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  static void SetStderr(bool on);
};

// Keeps every line logged while it lives; for tests.
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
  int id_;
};

}  // namespace engine
