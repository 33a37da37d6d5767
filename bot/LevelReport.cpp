/*
 * Turns a finished LevelReport into text, either one JSON line for programs or a fixed-width table
 * for people. Both take the route's word from RouteName.
 */
#include "bot/LevelReport.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace Ombrel::Bot {

const char* RouteName(Route route) { return route == Route::Stealth ? "stealth" : "fight"; }

std::string LevelReport::MachineLine() const {
  nlohmann::ordered_json j;
  j["level"] = level;
  j["route"] = RouteName(route);
  j["won"] = won;
  // Rounds to hundredths by adding a half and cutting off, which suits a time that is not below
  // zero: 12.346 becomes 1235, then 12.35.
  j["seconds"] = static_cast<double>(static_cast<int>(seconds * 100 + 0.5f)) / 100.0;
  j["alarm"] = alarm;
  j["health"] = static_cast<int>(health + 0.5f);
  j["shots"] = shots;
  j["kills"] = kills;
  j["note"] = note;
  if (!stateHash.empty()) j["stateHash"] = stateHash;
  if (!path.empty()) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    // Coordinates can be negative, where adding a half and cutting off goes the wrong way: -1.234
    // would give -1.22, while lround gives -1.23.
    const auto cm = [](float v) { return static_cast<double>(static_cast<int>(std::lround(v * 100))) / 100.0; };
    for (const engine::Vec2& p : path) points.push_back({cm(p.x), cm(p.y)});
    j["path"] = std::move(points);
  }
  return j.dump();
}

std::string ReportTable(const std::vector<LevelReport>& reports) {
  std::string out = "level  route    result  time (s)  alarm  health  shots  kills  note\n";
  char row[256];
  for (const LevelReport& r : reports) {
    std::snprintf(row, sizeof row, "%5lld  %-7s  %-6s  %8.1f  %-5s  %6d  %5d  %5d  ", static_cast<long long>(r.level),
                  RouteName(r.route), r.won ? "won" : "lost", static_cast<double>(r.seconds), r.alarm ? "yes" : "no",
                  static_cast<int>(r.health + 0.5f), r.shots, r.kills);
    // The note is joined on outside `row`, so the buffer's size does not limit its length.
    out += row + r.note + "\n";
  }
  return out;
}

}  // namespace Ombrel::Bot
