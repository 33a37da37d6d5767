#pragma once

namespace Ombrel {

// Registers every template of the game ("Items/...", "Flows/...",
// "Singletons/..."): each area's own registration first, then the stand-in
// markers for whatever no area has provided. Safe to call more than once.
void RegisterGameTemplates();

}  // namespace Ombrel
