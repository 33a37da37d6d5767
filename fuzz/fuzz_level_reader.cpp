// The level file's reader alone: records read to the end as the stage reads
// them, every text valid UTF-8, every refusal a LevelError inside the data,
// and what was read written again reads back the same, bit for bit.
#include <cstring>
#include <string>
#include <vector>

#include "support/FuzzSupport.h"
#include "stage/LevelError.h"
#include "stage/LevelReader.h"
#include "stage/LevelWriter.h"

namespace {

struct Record {
  // The numbers lie flat: the first vector at 0 to 2, the quaternion as x, y, z, w at 3 to 6, the
  // second vector at 7 to 9.
  std::string name, id, payload;
  float numbers[10];
};

// The order of reads is the record's layout and must stay in step with Write. A LevelError thrown
// partway leaves rec half filled.
void Read(Plexa::LevelReader& r, Record& rec) {
  r.ReadString(rec.name);
  r.ReadString(rec.id);
  const engine::Vec3 p = r.ReadVec3();
  const engine::Quat q = r.ReadQuatXYZW();
  const engine::Vec3 s = r.ReadVec3();
  r.ReadString(rec.payload);
  // Naming each component keeps the array independent of how the quaternion type orders its
  // members.
  const float n[10] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
  std::memcpy(rec.numbers, n, sizeof n);
}

void Write(Plexa::LevelWriter& w, const Record& rec) {
  const float* n = rec.numbers;
  w.WriteString(rec.name);
  w.WriteString(rec.id);
  w.WriteVec3({n[0], n[1], n[2]});
  w.WriteQuatXYZW(engine::math::QuatXYZW(n[3], n[4], n[5], n[6]));
  w.WriteVec3({n[7], n[8], n[9]});
  w.WriteString(rec.payload);
}

// Comparing bytes lets a NaN match itself and tells 0.0 from -0.0, both of which == on floats
// would get wrong here.
bool Same(const Record& a, const Record& b) {
  return a.name == b.name && a.id == b.id && a.payload == b.payload &&
         std::memcmp(a.numbers, b.numbers, sizeof a.numbers) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<Record> records;
  Plexa::LevelReader reader(data, size);
  try {
    while (!reader.AtEnd()) {
      Record rec;
      Read(reader, rec);
      fuzz::Check(fuzz::IsValidUtf8(rec.name) && fuzz::IsValidUtf8(rec.id) && fuzz::IsValidUtf8(rec.payload),
                  "a text read is not valid UTF-8");
      // Reached only after a complete read, so a refusal in the third record leaves the first two
      // for the round trip below.
      records.push_back(std::move(rec));
    }
  } catch (const Plexa::LevelError& e) {
    // An offset equal to size is allowed, since data can run out exactly at its end.
    fuzz::Check(e.Offset() >= 0 && static_cast<size_t>(e.Offset()) <= size, "a refusal's offset is outside the data");
  }
  fuzz::Check(reader.Position() <= size, "the reader went past the end");

  std::vector<uint8_t> again;
  Plexa::LevelWriter writer(again);
  for (const Record& rec : records) Write(writer, rec);
  Plexa::LevelReader back(again.data(), again.size());
  for (const Record& rec : records) {
    Record copy;
    // No try surrounds this read: bytes the writer produced must be accepted, so a LevelError here
    // escapes and fails the run.
    Read(back, copy);
    fuzz::Check(Same(rec, copy), "a record written again reads back different");
  }
  // Also holds with no records, when again is empty and the reader starts at its end.
  fuzz::Check(back.AtEnd(), "the written records read back with bytes left over");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
