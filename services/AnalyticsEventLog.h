#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "services/OrderedMap.h"

namespace Vey {

// The desktop's analytics back end: listens to the tracker's hooks and to the
// attribution catalogue while it is enabled. Tracker events and user
// properties become verbose log lines; when `eventsFile` is set, every
// tracker event, user property publication and attribution event is also
// appended to it as one JSON line, in the order they happen:
//   {"time":"2026-01-01T12:00:00.000Z","source":"tracker","event":"name","params":{...}}
//   {"time":"...","source":"tracker","userProperties":{...}}
//   {"time":"...","source":"attribution","event":"af_playsession_1","params":{...}}
// Parameters keep their order. A file that cannot be written is an error line
// once; the game goes on.
class AnalyticsEventLog : public engine::Component {
 public:
  std::filesystem::path eventsFile;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTrackerEvent(const std::string& name, const StringMap& params);
  void OnUserProperties(const StringMap& props);
  void OnAttributionEvent(const std::string& name, const StringMap& params);
  void Append(std::string_view source, std::string_view kindKey, std::string_view name, const StringMap& params);

  engine::Connection onEventLogged_, onUserPropertiesUpdated_, onAttributionEvent_;
  bool reportedWriteError_ = false;
};

}  // namespace Vey
