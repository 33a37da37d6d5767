/*
 * Reads a file through the engine's storage and parses it as JSON, turning a failed read or a
 * parser exception into one error that names the asset's kind and file.
 */
#include "framework/JsonAsset.h"

#include <stdexcept>

#include "engine/storage/Storage.h"
#include "engine/storage/JsonReader.h"

namespace Mirel {

void JsonAsset::Fail(const std::filesystem::path& file, std::string_view kind, const std::string& why) {
  throw std::runtime_error("The " + std::string(kind) + " asset '" + file.string() + "' " + why);
}

nlohmann::json JsonAsset::Read(const std::filesystem::path& file, std::string_view kind) {
  const auto text = engine::Storage::ReadAllText(file);
  // Fail does not return, so text holds a value below.
  if (!text) Fail(file, kind, "could not be read");
  try {
    return engine::JsonReader::Parse(*text);
  } catch (const std::exception& e) {
    Fail(file, kind, std::string("is not valid JSON: ") + e.what());
  }
}

}  // namespace Mirel
