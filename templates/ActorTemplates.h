#pragma once

namespace Ombrel {

// Character templates, registered with the current Runtime: "Items/Player".
void RegisterActorTemplates();

}  // namespace Ombrel
