#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Runtime;

// A screen-space page over everything else that says why the run cannot go
// on: a dark backdrop and the reason in lines of at most `Columns` characters
// (longer words stand alone).
class FailureScreen {
 public:
  static constexpr size_t Columns = 40;

  // Makes the page at the root of the active scene and returns its object.
  static Object* Show(Runtime& rt, const std::string& reason);
  // `text` broken into lines of at most `columns` characters at spaces.
  static std::string Wrap(std::string_view text, size_t columns);
};

}  // namespace engine
