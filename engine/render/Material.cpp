/*
 * Makes materials as shared objects and maps texture property names to the single scale and offset
 * pair. The setters refuse an unknown name with a warning, while the getters quietly answer with
 * the neutral scale 1 or offset 0.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr std::string_view kMain = "_MainTex";
bool IsMain(std::string_view p) {
  if (p == kMain) return true;
  // Logged on each refused call, so a wrong name set every frame fills the log.
  Log::Warning("Material has no texture property " + std::string(p));
  return false;
}
}  // namespace

std::shared_ptr<Material> Material::Create(const Color& color, std::shared_ptr<Texture> texture) {
  auto m = std::make_shared<Material>();
  m->color = color;
  m->mainTexture = std::move(texture);
  return m;
}

std::shared_ptr<Material> Material::Copy() const {
  auto m = std::make_shared<Material>(*this);
  // The suffix builds up: a copy of "a (copy)" is named "a (copy) (copy)".
  m->name = name + " (copy)";
  return m;
}

bool Material::SetTextureScale(std::string_view property, Vec2 scale) {
  if (!IsMain(property)) return false;
  mainTextureScale = scale;
  return true;
}
bool Material::SetTextureOffset(std::string_view property, Vec2 offset) {
  if (!IsMain(property)) return false;
  mainTextureOffset = offset;
  return true;
}
Vec2 Material::GetTextureScale(std::string_view property) const {
  return property == kMain ? mainTextureScale : Vec2(1);
}
Vec2 Material::GetTextureOffset(std::string_view property) const {
  return property == kMain ? mainTextureOffset : Vec2(0);
}

}  // namespace engine
