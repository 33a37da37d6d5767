/*
 * Turns tracker and attribution events into verbose log text and JSON lines. OnEnable subscribes
 * three handlers and OnDisable drops them, so nothing is recorded in between. Each handler labels
 * its data with a source and hands it to Append, the one place that writes the file.
 */
#include "services/AnalyticsEventLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "services/AppsFlyerExtension.h"
#include "services/Clock.h"
#include "services/Tracker.h"
#include "services/VeyController.h"

namespace Vey {
namespace {
// Two entries a=1 and b=2 give "a = 1, b = 2"; an empty map gives an empty string.
std::string Flat(const StringMap& params) {
  std::string s;
  for (const auto& [key, value] : params) s += (s.empty() ? "" : ", ") + key + " = " + value;
  return s;
}
}  // namespace

void AnalyticsEventLog::OnEnable() {
  // The tracker's and the attribution events are process-wide: each listener
  // is held by a connection that takes it off when this log is disabled.
  onEventLogged_ = engine::Connection(Tracker::onEventLogged, *this,
                                      [this](const std::string& name, const StringMap& p) { OnTrackerEvent(name, p); });
  onUserPropertiesUpdated_ =
      engine::Connection(Tracker::onUserPropertiesUpdated, *this, [this](const StringMap& p) { OnUserProperties(p); });
  onAttributionEvent_ = engine::Connection(AppsFlyerExtension::onEventLogged, *this,
                                           [this](const std::string& name, const StringMap& p) { OnAttributionEvent(name, p); });
}

void AnalyticsEventLog::OnDisable() {
  onEventLogged_.Reset();
  onUserPropertiesUpdated_.Reset();
  onAttributionEvent_.Reset();
}

void AnalyticsEventLog::OnTrackerEvent(const std::string& name, const StringMap& params) {
  VeyController::VerboseLog("Tracker event " + name + (params.empty() ? "" : ": " + Flat(params)));
  Append("tracker", "event", name, params);
}

void AnalyticsEventLog::OnUserProperties(const StringMap& props) {
  VeyController::VerboseLog("Tracker user properties: " + Flat(props));
  Append("tracker", "userProperties", {}, props);
}

// No verbose line here, since AppsFlyerExtension::LogEvent writes its own.
void AnalyticsEventLog::OnAttributionEvent(const std::string& name, const StringMap& params) {
  Append("attribution", "event", name, params);
}

void AnalyticsEventLog::Append(std::string_view source, std::string_view kindKey, std::string_view name,
                               const StringMap& params) {
  if (eventsFile.empty()) return;
  nlohmann::ordered_json map = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) map[key] = value;
  nlohmann::ordered_json line;
  line["time"] = Clock::FormatUtc(Clock::UtcNowTicks());
  line["source"] = source;
  // Without a name the parameters sit directly under kindKey, as for user properties; otherwise
  // kindKey holds the name and "params" the map.
  if (name.empty()) {
    line[std::string(kindKey)] = std::move(map);
  } else {
    line[std::string(kindKey)] = name;
    line["params"] = std::move(map);
  }
  // Binary mode keeps '\n' a single byte on every platform.
  std::ofstream out(eventsFile, std::ios::app | std::ios::binary);
  // Indent -1 keeps the record on one line, and the replace handler substitutes invalid UTF-8,
  // where the default would throw.
  out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out.flush();
  // Checked after the flush so that failures to open, write or flush all show up here. Later
  // events still try the file, silently.
  if (!out && !reportedWriteError_) {
    reportedWriteError_ = true;
    engine::Log::Error("Could not write the analytics events file '" + eventsFile.string() + "'");
  }
}

}  // namespace Vey
