/*
 * Builds the error texts for the column templates and throws them as PayloadError.
 */
#include "stage/ParallelArrays.h"

namespace Plexa::payload_detail {

std::string Quoted(std::string_view key) {
  std::string s;
  s.reserve(key.size() + 2);
  s.push_back('"');
  s.append(key);
  s.push_back('"');
  return s;
}

void FailShortColumn(std::string_view key, std::string_view than) {
  std::string what = "the payload has fewer ";
  what.append(Quoted(key));
  what.append(" than ");
  // Appended as given: ReadColumns passes a key it has already quoted, ReadColumnsOver the
  // caller's own phrase.
  what.append(than);
  throw PayloadError(what);
}

void FailMissingColumn(std::string_view key) {
  std::string what = "the payload has no ";
  what.append(Quoted(key));
  throw PayloadError(what);
}

}  // namespace Plexa::payload_detail
