/*
 * Turns a payload value into text by visiting its variant, with one overload per held type.
 */
#include "services/PayloadValue.h"

#include "engine/core/Culture.h"

namespace Vey {

std::string PayloadValue::ToText() const {
  struct Visitor {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(bool b) const { return b ? "True" : "False"; }
    std::string operator()(int64_t i) const { return std::to_string(i); }
    // Kept apart from double: 0.1f widened to double would read as 0.10000000149011612.
    std::string operator()(float f) const { return engine::Culture::Current().FormatFloat(f); }
    std::string operator()(double d) const { return engine::Culture::Current().FormatDouble(d); }
  };
  return std::visit(Visitor{}, v_);
}

}  // namespace Vey
