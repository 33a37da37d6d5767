/*
 * Joins form fields into one request body, escaping names and values before the separators go in.
 */
#include "framework/WebForm.h"

#include "framework/UriEscape.h"

namespace Mirel {

std::string WebForm::Data() const {
  std::string out;
  for (const auto& [name, value] : fields_) {
    // Each field adds at least an equals sign, so out is empty only before the first.
    if (!out.empty()) out += '&';
    out += UriEscape::Data(name) + "=" + UriEscape::Data(value);
  }
  return out;
}

}  // namespace Mirel
