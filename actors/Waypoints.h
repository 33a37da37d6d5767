#pragma once
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "stage/Item.h"
#include "stage/ParallelArrays.h"

namespace engine {
class LineRenderer;
}

namespace Ombrel::Items {

// An invisible level item holding one patrol route: points in world
// coordinates (not relative to the item), each with seconds to wait there
// and a yaw to face while waiting (degrees; 0 faces +z, 90 faces +x), in
// visiting order. Patrols walk it as a loop. With `showRoutes` on, the route
// is drawn as a line on the floor for designers, closed back to its start.
class Waypoints : public Plexa::Item {
 public:
  struct Data {
    engine::Vec3 point{0, 0, 0};
    float waitDuration = 0;      // seconds standing at the point; 0 walks on at once
    float rotationInDegree = 0;  // yaw to face while waiting, degrees (0 faces +z)
  };
  // The payload: the route as three parallel arrays.
  struct DataSerialized {
    std::vector<engine::Vec3> points;
    std::vector<float> waitDuration;
    std::vector<float> rotationInDegree;
    static constexpr auto Columns() {
      return std::tuple{Plexa::Column{"points", &DataSerialized::points, &Data::point},
                        Plexa::Column{"waitDuration", &DataSerialized::waitDuration, &Data::waitDuration},
                        Plexa::Column{"rotationInDegree", &DataSerialized::rotationInDegree, &Data::rotationInDegree}};
    }
    template <class V>
    void Visit(V& v) {
      Plexa::VisitColumns(v, *this, Columns());
    }
  };

  // Set before levels load (a development switch); routes drawn then.
  inline static bool showRoutes = false;

  std::vector<Data> data;
  engine::Ref<engine::LineRenderer> routeLine;  // the designers' view; optional

  // More than two points, and the last one on the first (closer than 1e-5).
  bool IsClosed() const;

  // Throws PayloadError (and leaves `data` as it was) when "points" is
  // missing or "waitDuration" or "rotationInDegree" is shorter than it;
  // longer ones are read as far as "points" goes.
  void Deserialize(const std::string& text) override;
  std::string Serialize() override;
  void DescribePayload(std::vector<Plexa::PayloadField>& out) override;
  // Redraws the designers' view of the route.
  void OnDataUpdatedInEditor() override;
};

}  // namespace Ombrel::Items
