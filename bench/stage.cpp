// Level loading: deserialising a 1,000-record level into a stage, reported
// in records per millisecond, with and without the cost of spawning items.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "stage/Item.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelReader.h"
#include "stage/LevelWriter.h"
#include "stage/Payload.h"
#include "stage/Stage.h"
#include "templates/GameTemplates.h"

namespace {

constexpr int kRecords = 1000;

// An item with a typical settings record.
class BenchItem : public Plexa::Item {
 public:
  struct Data {
    engine::Vec2 size{0, 0};
    float speed = 1;
    bool active = true;
    std::vector<engine::Vec3> points;
    template <class V>
    void Visit(V& v) {
      // These names are the keys that MakeLevel's payload text uses; the two must be changed
      // together.
      v("size", size);
      v("speed", speed);
      v("active", active);
      v("points", points);
    }
  };
  Data data;
  void Deserialize(const std::string& text) override { Plexa::ReadPayload(text, data); }
  std::string Serialize() override { return Plexa::WritePayload(data); }
};

void Register() {
  Ombrel::RegisterGameTemplates();
  // Registered with the Items/ prefix, while the records in MakeLevel carry the bare name
  // BenchItem.
  engine::Resources::Register("Items/BenchItem", [](engine::Object& o) { o.AddComponent<BenchItem>(); });
}

// Every other record a plain marker, the rest items with a payload.
std::vector<uint8_t> MakeLevel() {
  std::vector<uint8_t> out;
  Plexa::LevelWriter w(out);
  for (int i = 0; i < kRecords; ++i) {
    const bool payload = i % 2 == 1;
    // Six fields make a record, in an order that BM_LevelRead1000 repeats by hand: name, id,
    // vector, quaternion, vector, payload. Changing it here alone would make that loop misread
    // what follows the change.
    w.WriteString(payload ? "BenchItem" : "Item");
    w.WriteString("item_" + std::to_string(i));
    w.WriteVec3({i * 0.5f, 0, -i * 0.25f});
    // The remainder keeps the yaw within 0 to 359: record 725 gets 5.
    w.WriteQuatXYZW(engine::math::Euler(0, static_cast<float>(i % 360), 0));
    w.WriteVec3({1, 1, 1});
    // Plain records still write an empty payload, so that the reader finds six fields in each.
    w.WriteString(payload ? R"({"size":{"x":3.5,"y":12},"speed":2.25,"active":false,)"
                            R"("points":[{"x":1,"y":0,"z":2},{"x":-4.5,"y":0,"z":0.125}]})"
                          : "");
  }
  return out;
}

void BM_StageDeserialize1000(benchmark::State& state) {
  engine::Log::SetStderr(false);
  // Built once, ahead of the loop, so that encoding the level is never timed.
  const std::vector<uint8_t> bytes = MakeLevel();
  engine::Runtime rt;
  Register();
  double totalMs = 0;
  for (auto _ : state) {
    auto* stage = rt.CreateObject("Stage")->AddComponent<Plexa::Stage>();
    // The clock covers only Deserialize and Ready; making the stage object before and destroying
    // it after stay outside, and each iteration starts with a fresh stage.
    const auto start = std::chrono::steady_clock::now();
    stage->Deserialize(bytes, Plexa::ItemInstantiator::Func());
    stage->Ready();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    totalMs += seconds * 1000.0;
    rt.DestroyImmediate(&stage->GameObject());
  }
  // An average over the whole run: 50 iterations taking 200 ms in total give 1000 * 50 / 200 = 250
  // records per ms.
  state.counters["records_per_ms"] = static_cast<double>(kRecords) * static_cast<double>(state.iterations()) / totalMs;
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_StageDeserialize1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The reading alone: every record's fields, no items made.
void BM_LevelRead1000(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MakeLevel();
  std::string name, id, payload;
  double totalMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    // A new reader each time, as the previous one has run to the end of the bytes.
    Plexa::LevelReader r(bytes.data(), bytes.size());
    while (!r.AtEnd()) {
      r.ReadString(name);
      r.ReadString(id);
      // The values go unused, so without DoNotOptimize the compiler could drop the work of
      // decoding them.
      benchmark::DoNotOptimize(r.ReadVec3());
      benchmark::DoNotOptimize(r.ReadQuatXYZW());
      benchmark::DoNotOptimize(r.ReadVec3());
      r.ReadString(payload);
    }
    benchmark::ClobberMemory();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    totalMs += seconds * 1000.0;
  }
  state.counters["records_per_ms"] = static_cast<double>(kRecords) * static_cast<double>(state.iterations()) / totalMs;
}
BENCHMARK(BM_LevelRead1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
