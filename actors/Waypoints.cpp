/*
 * Converts a patrol route between `data` and its column text through the one Columns() table, and
 * redraws the designers' line after a read; other changes to `data` show only once
 * OnDataUpdatedInEditor runs.
 */
#include "actors/Waypoints.h"

#include "engine/render/LineRenderer.h"
#include "stage/Payload.h"
#include "stage/PayloadSchema.h"

namespace Ombrel::Items {

namespace {
constexpr float kRouteLift = 0.1f;  // the drawn route floats this far above its points
}

bool Waypoints::IsClosed() const {
  if (data.size() <= 2) return false;
  // The squared gap is compared, so 1e-10 here means a distance of 1e-5.
  const engine::Vec3 d = data.back().point - data.front().point;
  return glm::dot(d, d) < 1e-10f;
}

void Waypoints::Deserialize(const std::string& text) {
  Plexa::ReadColumns<DataSerialized>(text, DataSerialized::Columns(), data);
  OnDataUpdatedInEditor();
}

std::string Waypoints::Serialize() {
  return Plexa::WriteColumns<DataSerialized>(data, DataSerialized::Columns());
}

void Waypoints::DescribePayload(std::vector<Plexa::PayloadField>& out) {
  out = Plexa::DescribePayload(Plexa::ToColumns<DataSerialized>(data, DataSerialized::Columns()));
}

void Waypoints::OnDataUpdatedInEditor() {
  engine::LineRenderer* line = routeLine.Get();
  if (!line) return;
  line->visible = showRoutes && !data.empty();
  const int n = static_cast<int>(data.size());
  // The extra position repeats the first point to close the loop: 4 points give 5 positions, while
  // 1 gives 1.
  line->SetPositionCount(n > 1 ? n + 1 : n);
  for (int i = 0; i < n; ++i) line->SetPosition(i, data[i].point + engine::Vec3(0, kRouteLift, 0));
  if (n > 1) line->SetPosition(n, data[0].point + engine::Vec3(0, kRouteLift, 0));
}

}  // namespace Ombrel::Items
