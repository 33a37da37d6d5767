/*
 * Scans the raw text for size and bracket depth before handing it to nlohmann::json, so both
 * parsing entry points share one gate. TryParse goes through Parse and turns its exceptions into
 * an empty result.
 */
#include "engine/storage/JsonReader.h"

namespace engine {

void JsonReader::CheckLimits(std::string_view text, const JsonLimits& limits) {
  if (text.size() > limits.maxBytes)
    throw JsonLimitError("a JSON text of " + std::to_string(text.size()) + " bytes is larger than the " +
                         std::to_string(limits.maxBytes) + " allowed");
  // Brackets inside strings do not count; a text that does not balance is
  // left to the parser to refuse.
  int depth = 0;
  bool inString = false;
  // True for just the character after a backslash, so an escaped quote doesn't end the string,
  // while in "a\\" the second backslash is used up and the quote closes it.
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Counted before comparing: with a limit of 64, the 65th open bracket throws.
      if (++depth > limits.maxDepth)
        throw JsonLimitError("a JSON text is nested deeper than " + std::to_string(limits.maxDepth) +
                             " levels, which is all that is allowed");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

nlohmann::json JsonReader::Parse(std::string_view text, const JsonLimits& limits) {
  CheckLimits(text, limits);
  return nlohmann::json::parse(text.begin(), text.end());
}

nlohmann::ordered_json JsonReader::ParseOrdered(std::string_view text, const JsonLimits& limits) {
  CheckLimits(text, limits);
  return nlohmann::ordered_json::parse(text.begin(), text.end());
}

std::optional<nlohmann::json> JsonReader::TryParse(std::string_view text, std::string* error,
                                                   const JsonLimits& limits) {
  try {
    return Parse(text, limits);
  } catch (const std::exception& e) {
    // Written only on failure, so a caller may preload a message for its own checks.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

}  // namespace engine
