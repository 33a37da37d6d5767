#pragma once

namespace engine {
class Object;
}  // namespace engine

namespace Ombrel {

// The body every character stands on: a body of 70 kg with an upright
// capsule (`radius`, `height`, its foot at the object's origin) on the
// "Actor" layer.
void AddCharacterBody(engine::Object& root, float radius, float height);

// A soft round shadow `size` units across lying on the floor under a
// character, tinted as the level's shadows are.
void AddCharacterShadow(engine::Object& root, float size);

// Character templates, registered with the current Runtime: "Items/Player".
void RegisterActorTemplates();

}  // namespace Ombrel
