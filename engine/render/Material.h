#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// Surface settings of a mesh: colour, main texture with its scale and offset
// (the texture's "_MainTex" property), lit or unlit, opaque or transparent.
// A component that needs its own settings makes a copy and destroys it when
// it is destroyed (it is the copy's only owner).
class Material {
 public:
  Material() = default;
  static std::shared_ptr<Material> Create(const Color& color = Color(1, 1, 1, 1),
                                          std::shared_ptr<Texture> texture = nullptr);
  // A separate copy with the same settings (the texture is shared).
  std::shared_ptr<Material> Copy() const;

  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> mainTexture;
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  bool lit = true;
  bool transparent = false;
  std::string name;

  // Named texture properties; only "_MainTex" exists. False for other names.
  bool SetTextureScale(std::string_view property, Vec2 scale);
  bool SetTextureOffset(std::string_view property, Vec2 offset);
  Vec2 GetTextureScale(std::string_view property) const;
  Vec2 GetTextureOffset(std::string_view property) const;
};

}  // namespace engine
