#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/PerRuntime.h"
#include "engine/core/Runtime.h"
#include "engine/core/RuntimeEvent.h"

namespace {

const engine::PerRuntime<std::string> g_name;
engine::RuntimeEvent<int> g_heard;

// Reads the current Runtime's name each frame and as it is destroyed.
class NameReader : public engine::Component {
 public:
  std::vector<std::string>* seen = nullptr;
  void Update() override { seen->push_back(g_name.Get()); }
  void OnDestroy() override { seen->push_back("destroyed in " + g_name.Get()); }
};

TEST(PerRuntimeTest, EachRuntimeHasItsOwnValueAndEventWhileItRuns) {
  EXPECT_EQ(g_name.Find(), nullptr);  // no Runtime
  EXPECT_THROW(g_name.Get(), std::logic_error);
  g_heard.Invoke(1);  // nobody, and no error

  std::vector<std::string> seen;
  auto a = std::make_unique<engine::Runtime>();
  g_name.Get() = "a";
  a->CreateObject("Reader")->AddComponent<NameReader>()->seen = &seen;
  std::vector<int> heardInA;
  g_heard.AddListener([&](int v) { heardInA.push_back(v); });

  engine::Runtime b;  // the newest is current
  EXPECT_EQ(g_name.Find(), nullptr);
  g_name.Get() = "b";
  g_heard.Invoke(2);
  EXPECT_TRUE(heardInA.empty());
  EXPECT_EQ(g_heard.ListenerCount(), 0u);
  {
    const engine::CurrentRuntime inA(*a);
    EXPECT_EQ(g_name.Get(), "a");
    g_heard.Invoke(3);
    {
      const engine::CurrentRuntime inB(b);  // nests
      EXPECT_EQ(g_name.Get(), "b");
    }
    EXPECT_EQ(g_name.Get(), "a");
  }
  EXPECT_EQ(g_name.Get(), "b");
  EXPECT_EQ(heardInA, std::vector<int>{3});

  // A Runtime stepping is current for its frame, then the other is again.
  a->Step(0.02f);
  a->Step(0.02f);
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a"}));
  EXPECT_EQ(g_name.Get(), "b");

  // Its values outlive its scenes: the reader still finds "a" as it goes.
  a.reset();
  EXPECT_EQ(seen.back(), "destroyed in a");
  EXPECT_EQ(g_name.Get(), "b");
  // A new Runtime starts from a new value.
  const engine::Runtime c;
  EXPECT_EQ(g_name.Get(), "");
}

}  // namespace
