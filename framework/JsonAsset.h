#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Mirel {

// A data asset file read as one JSON document. Failures throw
// std::runtime_error worded "The <kind> asset '<file>' <reason>".
class JsonAsset {
 public:
  // The document; throws when the file cannot be read or is not JSON.
  static nlohmann::json Read(const std::filesystem::path& file, std::string_view kind);
  [[noreturn]] static void Fail(const std::filesystem::path& file, std::string_view kind, const std::string& why);
};

}  // namespace Mirel
