#pragma once

namespace engine {
class Object;
}

namespace Ombrel {

// The body every character stands on: a 70 kg body and a capsule of
// `radius` and `height` (world units) standing on the object's origin, on
// the "Actor" layer.
void AddCharacterBody(engine::Object& root, float radius, float height);

// Character templates: "Items/Player". Safe to call more than once.
void RegisterActorTemplates();

}  // namespace Ombrel
