#pragma once
#include <cstddef>
#include <cstdio>
#include <string>

#include "editor/EditorItem.h"
#include "engine/core/Math.h"

namespace Ombrel::Editor {

// Reading the values the editor shows out of a payload as JSON, never
// throwing: what is missing or of another kind reads as 0.
struct PayloadValues {
  // A point {"x", "y", "z"}.
  static engine::Vec3 Point(const Json& j) {
    if (!j.is_object()) return engine::Vec3(0);
    return engine::Vec3(j.value("x", 0.0f), j.value("y", 0.0f), j.value("z", 0.0f));
  }
  // Entry `i` of the number array `key` (a route's waits, a sweep's angles).
  static float Float(const Json& payload, const char* key, size_t i) {
    if (!payload.is_object() || !payload.contains(key) || !payload[key].is_array() || i >= payload[key].size())
      return 0;
    const Json& v = payload[key][i];
    return v.is_number() ? v.get<float>() : 0.0f;
  }
  // A number as the editor writes it for people (shortest of 6 digits).
  static std::string Text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
  }
};

}  // namespace Ombrel::Editor
