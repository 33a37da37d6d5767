#pragma once

namespace Ombrel {

// Character templates: "Items/Player". Safe to call more than once.
void RegisterActorTemplates();

}  // namespace Ombrel
