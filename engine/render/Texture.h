#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// An RGBA8 picture kept readable on the CPU; the GL back end uploads it on
// first use and again after Apply(). Rows run bottom to top (row 0 is v = 0).
class Texture {
 public:
  enum class Filter { Point, Bilinear };
  enum class Wrap { Repeat, Clamp };

  Texture(int width, int height, const Color& fill = Color(1, 1, 1, 1));
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(int width, int height, const Color& fill = Color(1, 1, 1, 1));
  // Decodes a PNG or JPEG held in memory; null when the bytes are no image.
  static std::shared_ptr<Texture> FromImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Resizes (the content is cleared to transparent black).
  void Resize(int width, int height);
  // Replaces the content with a decoded image, taking its size; false (and
  // the content unchanged) when the bytes are no image.
  bool LoadImage(const std::vector<uint8_t>& bytes, std::string* error = nullptr);

  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);  // outside the picture: ignored
  uint8_t* Data() { return pixels_.data(); }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  // Marks the content changed so the GPU copy is refreshed.
  void Apply() { ++version_; }

  Filter filter = Filter::Bilinear;
  Wrap wrap = Wrap::Repeat;
  // The most mipmap levels drawn from (level 0 counts; 0 or less: the full
  // chain). Drawn smaller than its last level allows, the picture samples
  // that level. Read when the picture is uploaded: set it before first use
  // (or Apply() after).
  int mipmapLevels = 0;
  std::string name;

  uint64_t Id() const { return id_; }
  uint32_t Version() const { return version_; }
  // Ids of textures destroyed since the last call (the GL back end frees them).
  static std::vector<uint64_t>& Released();

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint32_t version_ = 1;
};

}  // namespace engine
