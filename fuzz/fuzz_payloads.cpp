// Item payloads: the text read into each item's settings record (and into a
// record with every kind of field the payload format has). A payload is
// refused with a PayloadError or read; what was read writes out as a payload
// that reads back and writes out again the same.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "actors/Waypoints.h"
#include "items/Grass.h"
#include "items/Ground.h"
#include "items/WallHorizontal.h"
#include "items/WallVertical.h"
#include "stage/Payload.h"
#include "support/FuzzSupport.h"

namespace {

enum class Kind : uint8_t { None, Some };

struct Inner {
  float f = 0;
  std::string s;
  template <class V>
  void Visit(V& v) {
    v("f", f);
    v("s", s);
  }
};

struct Everything {
  bool b = false;
  Kind kind = Kind::None;
  int8_t i8 = 0;
  int16_t i16 = 0;
  int32_t i32 = 0;
  int64_t i64 = 0;
  uint8_t u8 = 0;
  uint16_t u16 = 0;
  uint32_t u32 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  std::string s;
  engine::Vec2 v2{0};
  engine::Vec3 v3{0};
  engine::Vec4 v4{0};
  engine::Quat q{1, 0, 0, 0};
  engine::Color c{1, 1, 1, 1};
  std::vector<int32_t> ints;
  std::vector<engine::Vec3> points;
  std::array<float, 3> fixed{};
  Inner inner;
  std::vector<Inner> inners;
  template <class V>
  void Visit(V& v) {
    v("b", b), v("kind", kind), v("i8", i8), v("i16", i16), v("i32", i32), v("i64", i64);
    v("u8", u8), v("u16", u16), v("u32", u32), v("u64", u64), v("f", f), v("d", d), v("s", s);
    v("v2", v2), v("v3", v3), v("v4", v4), v("q", q), v("c", c);
    v("ints", ints), v("points", points), v("fixed", fixed), v("inner", inner), v("inners", inners);
  }
};

template <class Record>
void RoundTrip(std::string_view text, const char* name) {
  Record first;
  try {
    Plexa::ReadPayload(text, first);
  } catch (const Plexa::PayloadError&) {
    return;
  }
  const std::string written = Plexa::WritePayload(first);
  Record second;
  try {
    Plexa::ReadPayload(written, second);
  } catch (const Plexa::PayloadError& e) {
    fuzz::Fail(std::string(name) + ": a payload written from a read record is refused: " + e.what() +
               "\n  written: " + written);
  }
  const std::string again = Plexa::WritePayload(second);
  fuzz::Check(again == written, std::string(name) + ": a payload read back writes out differently\n  first:  " +
                                    written + "\n  second: " + again);
}

}  // namespace

// The first byte picks the record (0 Grass, 1 Ground, 2 WallHorizontal,
// 3 WallVertical, 4 Waypoints, 5 every kind of field); the rest is the text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 6) {
    case 0: RoundTrip<Ombrel::Items::Grass::Data>(text, "Grass"); break;
    case 1: RoundTrip<Ombrel::Items::Ground::Data>(text, "Ground"); break;
    case 2: RoundTrip<Ombrel::Items::WallHorizontal::Data>(text, "WallHorizontal"); break;
    case 3: RoundTrip<Ombrel::Items::WallVertical::Data>(text, "WallVertical"); break;
    case 4: RoundTrip<Ombrel::Items::Waypoints::DataSerialized>(text, "Waypoints"); break;
    default: RoundTrip<Everything>(text, "every kind of field"); break;
  }
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
