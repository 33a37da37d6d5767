#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Raised when a JSON text is larger or nested deeper than its limits allow.
class JsonLimitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a JSON text from outside the program may be: at most maxBytes long
// and at most maxDepth arrays and objects inside one another (a flat object
// is depth 1, a bare number 0).
struct JsonLimits {
  size_t maxBytes = 8u << 20;
  int maxDepth = 64;
};

// The one reader of JSON that comes from outside the program (files, the
// network, the secure store): it refuses a text past its limits before any
// tree is built, so no hostile nesting reaches recursive code (writing,
// copying, comparing) and no huge text is parsed. Write what was read
// compactly (dump() with no indent): an indent per level grows a deep text
// by the square of its depth.
class JsonReader {
 public:
  // Throws JsonLimitError past the limits; nothing for a text within them.
  static void CheckLimits(std::string_view text, const JsonLimits& limits = {});
  // The document; throws JsonLimitError past the limits, or
  // nlohmann::json::exception when it is no JSON.
  static nlohmann::json Parse(std::string_view text, const JsonLimits& limits = {});
  static nlohmann::ordered_json ParseOrdered(std::string_view text, const JsonLimits& limits = {});
  // The document, or nothing with the reason in `error` (when given).
  static std::optional<nlohmann::json> TryParse(std::string_view text, std::string* error = nullptr,
                                                const JsonLimits& limits = {});
};

}  // namespace engine
