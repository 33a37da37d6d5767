/*
 * Lets a test check the order of calls across several objects with one comparison: recording items
 * and flows append a line per callback to the fixture's single calls list. SetUp makes the stage
 * and the instantiate function, which a test hands to SpawnItem or Deserialize so that objects can
 * be made under the stage. Bytes builds level input without LevelWriter, so reading can be tested
 * apart from writing.
 */
#pragma once
// Test items and flows that record what the stage calls on them, and a
// fixture with a stage whose instantiate function knows them by name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "stage/Flow.h"
#include "stage/Item.h"
#include "stage/Payload.h"
#include "stage/Stage.h"
#include "support/Harness.h"

namespace stage_test {

using Calls = std::vector<std::string>;

class RecordingItem : public Plexa::Item {
 public:
  // May stay null, in which case only lastPayload and readyCount record anything.
  Calls* calls = nullptr;
  std::string lastPayload;
  int readyCount = 0;
  void Deserialize(const std::string& data) override {
    lastPayload = data;
    if (calls) calls->push_back("deserialize " + GameObject().Name());
  }
  void OnStageReady() override {
    ++readyCount;
    if (calls) calls->push_back("ready " + Id());
  }
};

// An item with settings, declared once through the payload facility.
class SizedItem : public Plexa::Item {
 public:
  struct Data {
    engine::Vec2 size{0, 0};
    template <class V>
    void Visit(V& v) {
      // Reading and writing both go through this one pairing of key and field; a size of 3, 3 is
      // written as {"size":{"x":3,"y":3}}.
      v("size", size);
    }
  };
  Data data;
  int updates = 0;
  void Deserialize(const std::string& text) override { Plexa::ReadPayload(text, data); }
  std::string Serialize() override { return Plexa::WritePayload(data); }
  void OnDataUpdatedInEditor() override { ++updates; }
};

class RecordingFlow : public Plexa::Flow {
 public:
  // Must be set before the stage gets the flow, since the callbacks use it without a null check;
  // MakeFlow does so.
  Calls* calls = nullptr;
  void OnInitialized() override { calls->push_back("flow initialized"); }
  void OnItemSpawned(Plexa::Item& item) override { calls->push_back("flow spawned " + item.Id()); }
  void OnDeserialized() override { calls->push_back("flow deserialized"); }
  void OnReady() override { calls->push_back("flow ready"); }
};

class StageFixture : public ::testing::Test {
 protected:
  testing_support::Harness h;
  Calls calls;
  Plexa::Stage* stage = nullptr;
  Plexa::Stage::InstantiateFunc instantiate;

  void SetUp() override {
    stage = h.Rt().CreateObject("Stage")->AddComponent<Plexa::Stage>();
    instantiate = [this](const std::string& name, engine::Transform& parent) -> Plexa::Item* {
      engine::Object* o = h.Rt().CreateObject(name, &parent.GameObject());
      if (name == "Sized" || name == "Ground") return o->AddComponent<SizedItem>();
      if (name == "Recording") {
        auto* r = o->AddComponent<RecordingItem>();
        r->calls = &calls;
        return r;
      }
      // Removed before the throw, so a failed spawn leaves no empty child under the parent.
      h.Rt().DestroyImmediate(o);
      throw std::runtime_error("no template '" + name + "'");
    };
  }
  RecordingFlow* MakeFlow() {
    auto* f = h.Rt().CreateObject("Flow")->AddComponent<RecordingFlow>();
    f->calls = &calls;
    return f;
  }
  std::vector<Plexa::Item*> Children() const {
    std::vector<Plexa::Item*> out;
    for (auto* t : stage->GetTransform().Children())
      if (auto* i = t->GameObject().GetComponent<Plexa::Item>()) out.push_back(i);
    return out;
  }
};

// Level bytes put together by hand.
struct Bytes {
  std::vector<uint8_t> b;
  Bytes& Str(const std::string& s) {
    b.push_back(static_cast<uint8_t>(s.size()));  // tests keep strings below 128 bytes
    b.insert(b.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& F(float f) {
    // Copies the bit pattern and emits the lowest byte first on any host: 1.0f is 0x3f800000 and
    // gives 00 00 80 3f.
    uint32_t u;
    std::memcpy(&u, &f, 4);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::initializer_list<uint8_t> raw) {
    b.insert(b.end(), raw);
    return *this;
  }
  // A whole record at the origin with no rotation and unit scale.
  Bytes& Record(const std::string& name, const std::string& id, const std::string& payload = "") {
    Str(name).Str(id);
    // Ten floats, 40 bytes: position, then the rotation as x, y, z, w (hence 0, 0, 0, 1), then
    // scale.
    for (float f : {0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f}) F(f);
    return Str(payload);
  }
};

}  // namespace stage_test
