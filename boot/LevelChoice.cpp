/*
 * Builds each kind of level choice, filling only the fields that kind uses.
 */
#include "boot/LevelChoice.h"

#include <stdexcept>

#include "engine/storage/Storage.h"

namespace Ombrel {

LevelChoice LevelChoice::Shipped(int64_t number) {
  LevelChoice c;
  c.kind = Kind::Shipped;
  // Not checked here; GameBoot's constructor refuses a number below 1.
  c.number = number;
  return c;
}

LevelChoice LevelChoice::Source(std::string json, std::string name) {
  LevelChoice c;
  c.kind = Kind::Source;
  c.source = std::move(json);
  c.name = std::move(name);
  return c;
}

LevelChoice LevelChoice::Compiled(std::vector<uint8_t> bytes, std::string name) {
  LevelChoice c;
  c.kind = Kind::Compiled;
  c.bytes = std::move(bytes);
  c.name = std::move(name);
  return c;
}

LevelChoice LevelChoice::File(const std::filesystem::path& file) {
  auto bytes = engine::Storage::ReadAllBytes(file);
  if (!bytes) throw std::runtime_error("'" + file.string() + "': the level file cannot be read");
  // The comparison is case-sensitive, so "a.JSON" is taken as compiled bytes. The full path
  // becomes the name passed on to the level compiler.
  if (file.extension() == ".json") return Source(std::string(bytes->begin(), bytes->end()), file.string());
  return Compiled(std::move(*bytes), file.string());
}

}  // namespace Ombrel
