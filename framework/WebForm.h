#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Mirel {

// The fields of a form POST, sent url-encoded in the order they were added.
class WebForm {
 public:
  static constexpr const char* ContentType = "application/x-www-form-urlencoded";
  void AddField(std::string name, std::string value) { fields_.emplace_back(std::move(name), std::move(value)); }
  const std::vector<std::pair<std::string, std::string>>& Fields() const { return fields_; }
  // "name=value&name2=value2", each part percent-encoded.
  std::string Data() const;

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace Mirel
