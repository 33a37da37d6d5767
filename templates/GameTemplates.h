#pragma once

namespace Ombrel {

// Registers every template of the game ("Items/...", "Flows/...",
// "Singletons/...", "Pooled/...") with the current Runtime, once per Runtime
// (a path registered twice throws std::logic_error).
void RegisterGameTemplates();

}  // namespace Ombrel
