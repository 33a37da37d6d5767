#pragma once
// Item payloads: an item type declares its settings record once and gets the
// payload's reading and writing from it.
//
//   struct Data {
//     engine::Vec2 size{0, 0};
//     float speed = 1.5f;
//     std::vector<engine::Vec3> points;
//     template <class V> void Visit(V& v) {  // keys in declaration order
//       v("size", size);
//       v("speed", speed);
//       v("points", points);
//     }
//   };
//   class Sign : public Plexa::DataItem<Data> { ... };  // stage/DataItem.h
//
// An item reads its payload one way: a record through DataItem (or, beside
// another base, PayloadDefaults), a list of elements kept as parallel arrays
// through stage/ParallelArrays.h; both start from the template's settings.
//
// The payload is one JSON object: a field's key is its name; nested records
// are objects, vectors objects with "x", "y" (, "z", "w"), colours objects
// with "r", "g", "b", "a", std::vector and std::array JSON arrays, enums
// integers. Floats JSON has no number for are strings: "Infinity",
// "-Infinity", "NaN" (other NaNs with their bits, stage/FloatText.h), so every
// float reads back bit for bit. Reading starts from a default record and
// overwrites only the keys present; unknown keys are ignored; invalid JSON,
// nesting deeper than PayloadReader::MaxDepth, a number beyond its field's
// range or a value of the wrong kind throws PayloadError. Numbers always use
// "." whatever the culture.
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "stage/PayloadError.h"
#include "stage/PayloadReader.h"
#include "stage/PayloadWriter.h"

namespace Plexa {

struct PayloadFieldReader;
struct PayloadFieldWriter;

template <class T>
concept PayloadRecord = requires(T& t, PayloadFieldReader& r) { t.Visit(r); };

namespace payload_detail {
template <class T>
struct IsStdVector : std::false_type {};
template <class E, class A>
struct IsStdVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsStdArray : std::false_type {};
template <class E, size_t N>
struct IsStdArray<std::array<E, N>> : std::true_type {};
}  // namespace payload_detail

template <class T>
void ReadPayloadValue(PayloadReader& r, T& v);
template <class T>
void WritePayloadValue(PayloadWriter& w, const T& v);

struct PayloadFieldReader {
  PayloadReader& r;
  template <class T>
  void operator()(std::string_view key, T& field) {
    if (r.Enter(key)) {
      ReadPayloadValue(r, field);
      r.Leave();
    }
  }
};

struct PayloadFieldWriter {
  PayloadWriter& w;
  template <class T>
  void operator()(std::string_view key, const T& field) {
    w.Key(key);
    WritePayloadValue(w, field);
  }
};

template <class T>
void ReadPayloadValue(PayloadReader& r, T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    r.ReadBool(v);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    U u{};
    ReadPayloadValue(r, u);
    v = static_cast<T>(u);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    int64_t x = 0;
    r.ReadInt(x, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    v = static_cast<T>(x);
  } else if constexpr (std::is_integral_v<T>) {
    uint64_t x = 0;
    r.ReadUInt(x, std::numeric_limits<T>::max());
    v = static_cast<T>(x);
  } else if constexpr (std::is_same_v<T, float>) {
    r.ReadFloat(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    double x = 0;
    r.ReadDouble(x);
    v = static_cast<T>(x);
  } else if constexpr (std::is_same_v<T, std::string>) {
    r.ReadString(v);
  } else if constexpr (std::is_same_v<T, engine::Vec2>) {
    r.ExpectObject();
    PayloadFieldReader f{r};
    f("x", v.x), f("y", v.y);
  } else if constexpr (std::is_same_v<T, engine::Vec3>) {
    r.ExpectObject();
    PayloadFieldReader f{r};
    f("x", v.x), f("y", v.y), f("z", v.z);
  } else if constexpr (std::is_same_v<T, engine::Vec4> || std::is_same_v<T, engine::Quat>) {
    r.ExpectObject();
    PayloadFieldReader f{r};
    f("x", v.x), f("y", v.y), f("z", v.z), f("w", v.w);
  } else if constexpr (std::is_same_v<T, engine::Color>) {
    r.ExpectObject();
    PayloadFieldReader f{r};
    f("r", v.r), f("g", v.g), f("b", v.b), f("a", v.a);
  } else if constexpr (payload_detail::IsStdVector<T>::value) {
    const size_t n = r.ArraySize();
    v.assign(n, typename T::value_type{});
    for (size_t i = 0; i < n; ++i) {
      r.EnterIndex(i);
      if constexpr (std::is_same_v<T, std::vector<bool>>) {
        bool b = false;  // the packed vector hands out no bool&
        ReadPayloadValue(r, b);
        v[i] = b;
      } else {
        ReadPayloadValue(r, v[i]);
      }
      r.Leave();
    }
  } else if constexpr (payload_detail::IsStdArray<T>::value) {
    const size_t n = r.ArraySize();
    for (size_t i = 0; i < n && i < v.size(); ++i) {
      r.EnterIndex(i);
      ReadPayloadValue(r, v[i]);
      r.Leave();
    }
  } else {
    static_assert(PayloadRecord<T>, "a payload field must be a number, bool, string, vector, colour, "
                                    "array or a record with a Visit member");
    r.ExpectObject();
    PayloadFieldReader f{r};
    v.Visit(f);
  }
}

template <class T>
void WritePayloadValue(PayloadWriter& w, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    w.Bool(v);
  } else if constexpr (std::is_enum_v<T>) {
    WritePayloadValue(w, static_cast<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    w.Int(v);
  } else if constexpr (std::is_integral_v<T>) {
    w.UInt(v);
  } else if constexpr (std::is_same_v<T, float>) {
    w.Float(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    w.Double(static_cast<double>(v));
  } else if constexpr (std::is_same_v<T, std::string>) {
    w.String(v);
  } else if constexpr (std::is_same_v<T, engine::Vec2>) {
    w.BeginObject();
    PayloadFieldWriter f{w};
    f("x", v.x), f("y", v.y);
    w.EndObject();
  } else if constexpr (std::is_same_v<T, engine::Vec3>) {
    w.BeginObject();
    PayloadFieldWriter f{w};
    f("x", v.x), f("y", v.y), f("z", v.z);
    w.EndObject();
  } else if constexpr (std::is_same_v<T, engine::Vec4> || std::is_same_v<T, engine::Quat>) {
    w.BeginObject();
    PayloadFieldWriter f{w};
    f("x", v.x), f("y", v.y), f("z", v.z), f("w", v.w);
    w.EndObject();
  } else if constexpr (std::is_same_v<T, engine::Color>) {
    w.BeginObject();
    PayloadFieldWriter f{w};
    f("r", v.r), f("g", v.g), f("b", v.b), f("a", v.a);
    w.EndObject();
  } else if constexpr (payload_detail::IsStdVector<T>::value || payload_detail::IsStdArray<T>::value) {
    w.BeginArray();
    // By element type, not `auto`: the packed vector<bool> hands out proxy
    // objects, which name their own type in each standard library.
    for (const typename T::value_type e : v) WritePayloadValue(w, e);
    w.EndArray();
  } else {
    static_assert(PayloadRecord<T>, "a payload field must be a number, bool, string, vector, colour, "
                                    "array or a record with a Visit member");
    w.BeginObject();
    PayloadFieldWriter f{w};
    // Visit only reads the fields through a writer; it is not const because
    // the same member also serves the reader.
    const_cast<T&>(v).Visit(f);
    w.EndObject();
  }
}

// Reads `text` into `record`, starting from `start`: keys present overwrite
// their fields, unknown keys are ignored, an empty text gives `start`. Throws
// PayloadError; `record` is unchanged then. Items read their payloads through
// PayloadDefaults (stage/PayloadDefaults.h), which starts from the record as
// the item's template set it.
template <PayloadRecord T>
void ReadPayload(std::string_view text, T& record, const T& start) {
  PayloadReader r(text);
  T fresh = start;
  ReadPayloadValue(r, fresh);
  record = std::move(fresh);
}

// The same, starting from a default record.
template <PayloadRecord T>
void ReadPayload(std::string_view text, T& record) {
  ReadPayload(text, record, T{});
}

// The record as payload text, keys in declaration order.
template <PayloadRecord T>
std::string WritePayload(const T& record) {
  PayloadWriter w;
  WritePayloadValue(w, record);
  return w.Take();
}

}  // namespace Plexa
