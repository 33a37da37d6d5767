#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Vey {

// A JSON object read from a configuration file. Every problem (no file, not
// JSON, not an object, a value of the wrong kind) is an error line naming the
// file; values that are missing or wrong leave the caller's default in place.
// Messages never quote a value.
class ConfigFile {
 public:
  explicit ConfigFile(const std::filesystem::path& file);
  ~ConfigFile();
  bool IsValid() const;
  void Read(const char* key, std::string& out) const;
  void Read(const char* key, bool& out) const;
  const std::filesystem::path& Path() const { return file_; }

 private:
  void WrongKind(const char* key, const char* kind) const;
  std::filesystem::path file_;
  std::unique_ptr<nlohmann::json> doc_;
};

}  // namespace Vey
