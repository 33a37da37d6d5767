/*
 * Keeps RGBA bytes in memory, four per pixel, and changes them by decoding, resizing or setting
 * single pixels. Resize and LoadImage raise the version themselves, while SetPixel doesn't, so a
 * run of pixel edits needs one Apply at its end. Destruction only queues the id in Released.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Ids count up from 1 and aren't reused, so an id waiting in Released can't belong to a newer
// texture.
uint64_t g_nextId = 1;
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

std::vector<uint64_t>& Texture::Released() {
  // Never destroyed: textures held in static caches go after other statics.
  static auto* released = new std::vector<uint64_t>();
  return *released;
}

// Sizes below 1 become 1, so there is at least one pixel and GetPixel's clamping has a valid
// range.
Texture::Texture(int width, int height, const Color& fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(g_nextId++) {
  pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
  const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(c, c + 4, pixels_.begin() + i);
}

Texture::~Texture() { Released().push_back(id_); }

std::shared_ptr<Texture> Texture::Create(int width, int height, const Color& fill) {
  return std::make_shared<Texture>(width, height, fill);
}

std::shared_ptr<Texture> Texture::FromImage(const std::vector<uint8_t>& bytes, std::string* error) {
  auto t = Create(1, 1);
  if (!t->LoadImage(bytes, error)) return nullptr;
  return t;
}

void Texture::Resize(int width, int height) {
  width_ = std::max(1, width), height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
  Apply();
}

bool Texture::LoadImage(const std::vector<uint8_t>& bytes, std::string* error) {
  if (bytes.empty() || bytes.size() > 0x7fffffff) {
    if (error) *error = "no image data";
    return false;
  }
  int w = 0, h = 0, n = 0;
  // Decoded top row first; our rows run bottom to top.
  stbi_set_flip_vertically_on_load(1);
  // The final 4 makes the decoder deliver four channels whatever the file holds; n receives the
  // file's own count and isn't used.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
    return false;
  }
  // Members change only after decoding has succeeded, which keeps the old picture on failure.
  width_ = w, height_ = h;
  pixels_.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  Apply();
  return true;
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
}

void Texture::SetPixel(int x, int y, const Color& c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

}  // namespace engine
