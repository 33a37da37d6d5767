/*
 * Forwards each call to the template registry of the current Runtime. Register lets Current throw
 * when there is no Runtime, while the other calls answer false or null.
 */
#include "engine/core/Resources.h"

#include "engine/core/Runtime.h"

namespace engine {

void Resources::Register(std::string_view path, Builder build) {
  Runtime::Current().Templates().Register(path, std::move(build));
}

bool Resources::Unregister(std::string_view path) {
  return Runtime::HasCurrent() && Runtime::Current().Templates().Unregister(path);
}

bool Resources::Has(std::string_view path) { return Runtime::HasCurrent() && Runtime::Current().Templates().Has(path); }

const Template* Resources::Load(std::string_view path) {
  return Runtime::HasCurrent() ? Runtime::Current().Templates().Find(path) : nullptr;
}

}  // namespace engine
