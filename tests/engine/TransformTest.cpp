#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "support/Harness.h"

using engine::Mat4;
using engine::Object;
using engine::Transform;
using engine::Vec3;
namespace math = engine::math;

namespace {

// The world matrix worked out from nothing: the local matrices from the root
// down, multiplied in the same order as the transform's own.
Mat4 FromScratch(const Transform& t) {
  return t.Parent() ? FromScratch(*t.Parent()) * t.LocalMatrix() : t.LocalMatrix();
}

void ExpectNear(const Vec3& a, const Vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Four objects: a > b > c, and d beside them. Every step changes one thing;
// after each, every world pose read (once read, then kept) must be the one
// worked out from nothing.
TEST(TransformTest, KeptWorldPosesStayExactThroughEveryChangeAbove) {
  testing_support::Harness h;
  Object* a = Object::Create("a");
  Object* b = Object::Create("b", a);
  Object* c = Object::Create("c", b);
  Object* d = Object::Create("d");
  Transform& ta = a->GetTransform();
  Transform& tb = b->GetTransform();
  Transform& tc = c->GetTransform();
  Transform& td = d->GetTransform();
  tb.SetLocalPosition({1, 0, 2});
  tc.SetLocalPositionAndRotation({0, 1, 3}, math::Euler(0, 30, 0));
  td.SetLocalPosition({-4, 0, 0});

  struct Step {
    std::string what;
    std::function<void()> change;
  };
  const std::vector<Step> steps = {
      {"nothing yet", [] {}},
      {"root moved", [&] { ta.SetLocalPosition({5, 0, -1}); }},
      {"root turned", [&] { ta.SetLocalRotation(math::Euler(0, 90, 0)); }},
      {"root scaled evenly", [&] { ta.SetLocalScale({2, 2, 2}); }},
      {"middle re-parented, world pose kept", [&] { tb.SetParent(&td); }},
      {"new parent moved", [&] { td.SetLocalPosition({0, 3, 7}); }},
      {"middle re-parented, local pose kept", [&] { tb.SetParent(&ta, false); }},
      {"root scaled unevenly over a turned child", [&] { ta.SetLocalScale({1, 3, 0.5f}); }},
      {"leaf made a root", [&] { tc.SetParent(nullptr); }},
      {"leaf put back under the middle", [&] { tc.SetParent(&tb, false); }},
      {"middle turned", [&] { tb.SetLocalRotation(math::Euler(10, -45, 0)); }},
  };
  const Vec3 probe(0.5f, -2, 1.5f);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    for (Transform* t : {&tc, &tb, &ta, &td}) {  // leaf first: it fills the kept poses above it
      SCOPED_TRACE(t->GameObject().Name());
      const Mat4 expected = FromScratch(*t);
      EXPECT_EQ(t->LocalToWorld(), expected);
      EXPECT_EQ(t->Position(), Vec3(expected[3]));
      EXPECT_EQ(t->TransformPoint(probe), Vec3(expected * engine::Vec4(probe, 1)));
      // Back again: through the kept rotation and scale, or the kept inverse
      // where an uneven scale above meets a turn.
      ExpectNear(t->InverseTransformPoint(t->TransformPoint(probe)), probe, 1e-4f);
      ExpectNear(t->InverseTransformPoint(probe), Vec3(glm::inverse(expected) * engine::Vec4(probe, 1)), 1e-4f);
    }
  }
}

TEST(TransformTest, VersionChangesWithEveryChangeOfTheWorldPoseAndOnlyThen) {
  testing_support::Harness h;
  Object* first = Object::Create("first");
  Object* second = Object::Create("second");
  Object* child = Object::Create("child", first);
  // Parents changed different numbers of times, as sums of counts would confuse.
  for (int i = 0; i < 5; ++i) first->GetTransform().SetLocalPosition({float(i), 0, 0});
  for (int i = 0; i < 4; ++i) second->GetTransform().SetLocalPosition({0, 0, float(i)});
  Transform& t = child->GetTransform();

  uint64_t seen = t.Version();
  EXPECT_EQ(t.Version(), seen) << "reading changes nothing";
  (void)t.Position();
  EXPECT_EQ(t.Version(), seen);
  Object::Create("unrelated")->GetTransform().SetLocalPosition({1, 1, 1});
  EXPECT_EQ(t.Version(), seen) << "a change elsewhere";

  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"re-parented keeping the local pose", [&] { t.SetParent(&second->GetTransform(), false); }},
      {"parent moved", [&] { second->GetTransform().SetLocalPosition({0, 0, 9}); }},
      {"re-parented keeping the world pose", [&] { t.SetParent(&first->GetTransform()); }},
      {"own scale", [&] { t.SetLocalScale({2, 2, 2}); }},
      {"made a root", [&] { t.SetParent(nullptr); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    const uint64_t before = Transform::LastChange();
    change();
    EXPECT_GT(t.Version(), seen);
    EXPECT_GT(Transform::LastChange(), before);
    seen = t.Version();
  }
}

}  // namespace
