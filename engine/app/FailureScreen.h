#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Runtime;

// A screen-space page over everything else that says why the run cannot go
// on: a dark backdrop and the whole reason in lines of at most `Columns`
// characters (a longer word, such as a file's path, is cut into lines).
class FailureScreen {
 public:
  static constexpr size_t Columns = 40;

  // Makes the page at the root of the active scene and returns its object.
  static Object* Show(Runtime& rt, const std::string& reason);
  // `text` broken into lines of at most `columns` characters at spaces; a
  // word longer than a line is cut, after a '/' or '\\' in the line's second
  // half where there is one.
  static std::string Wrap(std::string_view text, size_t columns);
};

}  // namespace engine
