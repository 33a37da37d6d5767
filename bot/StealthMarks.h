#pragma once
#include <cstdint>
#include <set>
#include <string>

namespace Ombrel::Bot {

// Which levels a level list says can be won unseen. The list is markdown:
// a table whose header has a column named with the word "stealth" (any
// case), one row per level with the level's number in its first cell; a
// level is marked when its cell in that column begins with "yes", "y", "x",
// a check mark or "stealth". Rows and text outside such a table are
// ignored.
class StealthMarks {
 public:
  static std::set<int64_t> Parse(const std::string& markdown);
  // Parse of a file's text; nothing when it cannot be read.
  static std::set<int64_t> Read(const std::string& path);
};

}  // namespace Ombrel::Bot
