#pragma once
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Ombrel::Editor {

// The palette's picture of an item template, painted by code (64 x 64
// pixels): a drawing of what the template makes for the templates the game
// ships (floor, walls, chest, door, guards, dogs, camera, lasers, route,
// spawn, grass, shade) and, for any other, a plate with its initials, so a
// new item type has an icon by itself. Made once per name and kept.
class TemplateIcons {
 public:
  static std::shared_ptr<engine::Sprite> For(const std::string& templateName);
};

}  // namespace Ombrel::Editor
