#pragma once
// What an item's payload holds, for the editing tools: every field of its
// record with its key, kind, range and the value the item holds, worked out
// from the record's own Visit (stage/Payload.h), so a new field or a new
// item type is described without a list kept by hand.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "stage/Payload.h"

namespace Plexa {

// One field of a payload record.
struct PayloadField {
  enum class Kind {
    Bool,
    Int,     // a whole number within [min, max] (enums too)
    Float,   // a number within [min, max]
    String,
    Vec2,    // an object with "x", "y"
    Vec3,    // "x", "y", "z"
    Vec4,    // "x", "y", "z", "w" (quaternions too)
    Color,   // "r", "g", "b", "a"
    List,    // a JSON array; `element` describes each entry
    Record,  // a nested object; `fields` are its fields in order
  };
  std::string key;  // the field's key in its object; empty for a list's element
  Kind kind = Kind::Record;
  // The range the reader accepts for Int and Float (the field type's own;
  // an item may refuse more, which its reading reports).
  double min = 0, max = 0;
  // The value as payload text (JSON): for a schema taken from an item, the
  // item's current settings; for a freshly spawned item, its template's.
  std::string value;
  std::vector<PayloadField> fields;   // Record: its fields in declaration order
  std::vector<PayloadField> element;  // List: exactly one entry, the element's description
};

// A payload's description: its top-level fields in declaration order. An
// item without settings has none.
using PayloadSchema = std::vector<PayloadField>;

template <class T>
PayloadField DescribePayloadValue(std::string_view key, const T& v);

struct PayloadFieldDescriber {
  std::vector<PayloadField>& out;
  template <class T>
  void operator()(std::string_view key, const T& field) {
    out.push_back(DescribePayloadValue(key, field));
  }
};

template <class T>
PayloadField DescribePayloadValue(std::string_view key, const T& v) {
  using K = PayloadField::Kind;
  PayloadField f;
  f.key = std::string(key);
  {
    PayloadWriter w;
    WritePayloadValue(w, v);
    f.value = w.Take();
  }
  if constexpr (std::is_same_v<T, bool>) {
    f.kind = K::Bool;
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    f.kind = K::Int;
    f.min = static_cast<double>(std::numeric_limits<U>::min());
    f.max = static_cast<double>(std::numeric_limits<U>::max());
  } else if constexpr (std::is_integral_v<T>) {
    f.kind = K::Int;
    f.min = static_cast<double>(std::numeric_limits<T>::min());
    f.max = static_cast<double>(std::numeric_limits<T>::max());
  } else if constexpr (std::is_floating_point_v<T>) {
    f.kind = K::Float;
    f.min = -static_cast<double>(std::numeric_limits<float>::max());
    f.max = static_cast<double>(std::numeric_limits<float>::max());
  } else if constexpr (std::is_same_v<T, std::string>) {
    f.kind = K::String;
  } else if constexpr (std::is_same_v<T, engine::Vec2>) {
    f.kind = K::Vec2;
  } else if constexpr (std::is_same_v<T, engine::Vec3>) {
    f.kind = K::Vec3;
  } else if constexpr (std::is_same_v<T, engine::Vec4> || std::is_same_v<T, engine::Quat>) {
    f.kind = K::Vec4;
  } else if constexpr (std::is_same_v<T, engine::Color>) {
    f.kind = K::Color;
  } else if constexpr (payload_detail::IsStdVector<T>::value || payload_detail::IsStdArray<T>::value) {
    f.kind = K::List;
    f.element.push_back(DescribePayloadValue(std::string_view(), typename T::value_type{}));
  } else {
    static_assert(PayloadRecord<T>, "a payload field must be a number, bool, string, vector, colour, "
                                    "array or a record with a Visit member");
    f.kind = K::Record;
    PayloadFieldDescriber d{f.fields};
    // Visit only reads the fields through the describer.
    const_cast<T&>(v).Visit(d);
  }
  return f;
}

// The fields of `record` in declaration order, with its values.
template <PayloadRecord T>
PayloadSchema DescribePayload(const T& record) {
  return DescribePayloadValue(std::string_view(), record).fields;
}

}  // namespace Plexa
