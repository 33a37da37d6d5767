/*
 * Turns a patrol route from the payload's parallel arrays into a list of waypoints and back. Each
 * successful read ends by redrawing the designers' line, if there is one.
 */
#include "items/Waypoints.h"

#include "engine/render/LineRenderer.h"
#include "stage/Payload.h"

namespace Ombrel::Items {

namespace {
constexpr float kRouteLift = 0.1f;  // the drawn route floats this far above its points
}

bool Waypoints::IsClosed() const {
  if (data.size() <= 2) return false;
  const engine::Vec3 d = data.back().point - data.front().point;
  // Compares squared lengths, so the limit is 1e-5 squared.
  return glm::dot(d, d) < 1e-10f;
}

void Waypoints::Deserialize(const std::string& text) {
  Plexa::PayloadReader r(text);
  // Looked for separately, because a missing array is an error while an empty one is a valid route
  // without points.
  if (!r.Enter("points")) r.Fail("has no \"points\"");
  r.Leave();
  DataSerialized s;
  Plexa::ReadPayloadValue(r, s);
  const size_t n = s.points.size();
  if (s.waitDuration.size() < n) r.Fail("has fewer \"waitDuration\" than \"points\"");
  if (s.rotationInDegree.size() < n) r.Fail("has fewer \"rotationInDegree\" than \"points\"");
  // Filled aside and moved in after the checks, so a failed read leaves the old route whole.
  std::vector<Data> fresh(n);
  for (size_t i = 0; i < n; ++i) fresh[i] = Data{s.points[i], s.waitDuration[i], s.rotationInDegree[i]};
  data = std::move(fresh);
  OnDataUpdatedInEditor();
}

std::string Waypoints::Serialize() {
  DataSerialized s;
  s.points.reserve(data.size());
  s.waitDuration.reserve(data.size());
  s.rotationInDegree.reserve(data.size());
  for (const Data& d : data) {
    s.points.push_back(d.point);
    s.waitDuration.push_back(d.waitDuration);
    s.rotationInDegree.push_back(d.rotationInDegree);
  }
  return Plexa::WritePayload(s);
}

void Waypoints::OnDataUpdatedInEditor() {
  engine::LineRenderer* line = routeLine.Get();
  if (!line) return;
  line->visible = showRoutes && !data.empty();
  const int n = static_cast<int>(data.size());
  // From two points on, one extra position repeats the first to close the loop: three points take
  // four positions, a single point takes one.
  line->SetPositionCount(n > 1 ? n + 1 : n);
  for (int i = 0; i < n; ++i) line->SetPosition(i, data[i].point + engine::Vec3(0, kRouteLift, 0));
  if (n > 1) line->SetPosition(n, data[0].point + engine::Vec3(0, kRouteLift, 0));
}

}  // namespace Ombrel::Items
