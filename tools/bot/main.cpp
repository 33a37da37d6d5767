// The automated player on the game's levels, headless:
//   bot [--level N | --levels A-B] [--route fight|stealth|both]
//       [--stealth-list README.md] [--check] [--trace] [--time-limit SECONDS]
//       [--record FILE] [--path] [--level-file FILE]
//   bot --map N [--at FRAME]   draws level N as the planning sees it (at
//                              FRAME: with where the player must not be)
//   bot --soak ROUNDS [--level N | --levels A-B] [--stealth-level N]...
//       [--expect TEXT]... [--growth-limit MB]
//                              plays the levels ROUNDS times in this one
//                              process (Soak), prints the resident size per
//                              round and exits 1 unless it passed
// Without a level it plays every level of the chapter asset. Each play
// prints one JSON line as soon as it ends, then a table of all of them.
// --stealth-list names the level list whose stealth column marks the
// levels to be won unseen; with --check the exit status is 1 unless every
// play was won and every stealth play of a marked level raised no alarm.
// --record (one level, one route) writes the play as a recording that
// "ombrel --replay FILE" plays back to the same final state hash. --path
// adds where the player walked to each JSON line ("path": [[x, z], ...]).
// --level-file plays a level source (.json) or a compiled level file in
// place of the chapter's levels, as level 1 of a data folder of its own.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/LevelChoice.h"
#include "bot/Autoplayer.h"
#include "bot/LevelReport.h"
#include "bot/Soak.h"
#include "bot/StealthMarks.h"
#include "engine/core/Log.h"
#include "engine/storage/Storage.h"
#include "engine/storage/JsonReader.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: bot [--level N | --levels A-B] [--route fight|stealth|both] [--stealth-list FILE]\n"
               "           [--check] [--trace] [--time-limit SECONDS] [--record FILE] [--path] [--level-file FILE]\n"
               "       bot --map N [--at FRAME]\n"
               "       bot --soak ROUNDS [--level N | --levels A-B] [--stealth-level N]... [--expect TEXT]...\n"
               "           [--growth-limit MB]\n");
  return 2;
}

// The number of levels of type "main" in the data folder's chapter asset.
int64_t ChapterLevels() {
  const auto text = engine::Storage::ReadAllText(engine::Storage::DataFolder() / "Chapters/main.json");
  if (!text) return 0;
  const nlohmann::json j = engine::JsonReader::TryParse(*text).value_or(nullptr);
  int64_t count = 0;
  if (j.is_object() && j.contains("chapters") && j["chapters"].is_array())
    for (const auto& c : j["chapters"])
      if (c.value("levelType", "") == "main") count += c.value("levelCount", int64_t{0});
  return count;
}

bool ParseWhole(const std::string& s, int64_t& out) {
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return !s.empty() && end && *end == '\0' && out > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int64_t> levels;
  std::string levelFile;
  std::vector<Ombrel::Bot::Route> routes = {Ombrel::Bot::Route::Fight, Ombrel::Bot::Route::Stealth};
  std::string stealthList;
  bool check = false;
  Ombrel::Bot::Autoplayer::Options options;
  Ombrel::Bot::Soak::Options soak;
  soak.rounds = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--level" && hasValue) {
      int64_t n = 0;
      if (!ParseWhole(argv[++i], n)) return Usage();
      levels.push_back(n);
    } else if (a == "--levels" && hasValue) {
      const std::string range = argv[++i];
      const size_t dash = range.find('-');
      int64_t from = 0, to = 0;
      if (dash == std::string::npos || !ParseWhole(range.substr(0, dash), from) ||
          !ParseWhole(range.substr(dash + 1), to) || to < from)
        return Usage();
      for (int64_t n = from; n <= to; ++n) levels.push_back(n);
    } else if (a == "--route" && hasValue) {
      const std::string r = argv[++i];
      if (r == "fight")
        routes = {Ombrel::Bot::Route::Fight};
      else if (r == "stealth")
        routes = {Ombrel::Bot::Route::Stealth};
      else if (r != "both")
        return Usage();
    } else if (a == "--stealth-list" && hasValue) {
      stealthList = argv[++i];
    } else if (a == "--time-limit" && hasValue) {
      options.timeLimit = std::strtof(argv[++i], nullptr);
      if (!(options.timeLimit > 0)) return Usage();
    } else if (a == "--map" && hasValue) {
      int64_t n = 0;
      if (!ParseWhole(argv[++i], n)) return Usage();
      engine::Storage::SetExecutablePath(argv[0]);
      engine::Log::SetStderr(false);
      int64_t frame = -1;
      if (i + 1 < argc && std::string(argv[i + 1]) == "--at" && i + 2 < argc && ParseWhole(argv[i + 2], frame)) i += 2;
      std::printf("%s", Ombrel::Bot::Autoplayer::DrawMap(n, static_cast<int>(frame)).c_str());
      return 0;
    } else if (a == "--record" && hasValue) {
      options.record = argv[++i];
    } else if (a == "--soak" && hasValue) {
      int64_t n = 0;
      if (!ParseWhole(argv[++i], n)) return Usage();
      soak.rounds = static_cast<int>(n);
    } else if (a == "--stealth-level" && hasValue) {
      int64_t n = 0;
      if (!ParseWhole(argv[++i], n)) return Usage();
      soak.stealthLevels.insert(n);
    } else if (a == "--expect" && hasValue) {
      soak.expectedLines.push_back(argv[++i]);
    } else if (a == "--growth-limit" && hasValue) {
      soak.growthLimitMB = std::strtod(argv[++i], nullptr);
      if (!(soak.growthLimitMB > 0)) return Usage();
    } else if (a == "--level-file" && hasValue) {
      levelFile = argv[++i];
    } else if (a == "--path") {
      options.keepPath = true;
    } else if (a == "--check") {
      check = true;
    } else if (a == "--trace") {
      options.trace = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    } else {
      return Usage();
    }
  }
  if (!levelFile.empty() && (!levels.empty() || soak.rounds > 0)) {
    std::fprintf(stderr, "--level-file plays that level alone (no --level, --levels or --soak)\n");
    return 2;
  }
  if (!levelFile.empty()) levels = {1};
  if (!options.record.empty() && (levels.size() != 1 || routes.size() != 1)) {
    std::fprintf(stderr, "--record takes one level (--level N) and one route (--route fight|stealth)\n");
    return 2;
  }
  engine::Storage::SetExecutablePath(argv[0]);
  engine::Log::SetStderr(false);
  const int errorSink = engine::Log::AddSink([](engine::LogLevel level, std::string_view line) {
    if (level == engine::LogLevel::Error) std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
  });
  if (levels.empty())
    for (int64_t n = 1; n <= ChapterLevels(); ++n) levels.push_back(n);
  if (levels.empty()) {
    std::fprintf(stderr, "no levels in the data folder %s\n", engine::Storage::DataFolder().string().c_str());
    return 1;
  }
  if (soak.rounds > 0) {
    soak.levels = levels;
    soak.progress = [](const std::string& line) {
      std::printf("%s\n", line.c_str());
      std::fflush(stdout);
    };
    const Ombrel::Bot::Soak::Result result = Ombrel::Bot::Soak::Run(soak);
    for (const std::string& line : result.failures) std::printf("failed: %s\n", line.c_str());
    for (const std::string& line : result.unexpected) std::printf("unexpected: %s\n", line.c_str());
    std::printf("\n%s", result.Curve().c_str());
    std::printf("growth after round 1: %.1f MB (limit %.1f); %zu unexpected log lines; %zu failures; %.1f s\n",
                result.GrowthMB(), soak.growthLimitMB, result.unexpected.size(), result.failures.size(),
                result.seconds);
    engine::Log::RemoveSink(errorSink);
    return result.Passed(soak.growthLimitMB) ? 0 : 1;
  }
  std::set<int64_t> unseen;
  if (!stealthList.empty()) {
    unseen = Ombrel::Bot::StealthMarks::Read(stealthList);
    std::fprintf(stderr, "%zu levels marked to be won unseen in %s\n", unseen.size(), stealthList.c_str());
  }

  const auto started = std::chrono::steady_clock::now();
  std::vector<Ombrel::Bot::LevelReport> reports;
  bool met = true;
  for (int64_t level : levels)
    for (Ombrel::Bot::Route route : routes) {
      Ombrel::Bot::LevelReport r;
      try {
        r = levelFile.empty() ? Ombrel::Bot::Autoplayer::Play(level, route, options)
                              : Ombrel::Bot::Autoplayer::Play(Ombrel::LevelChoice::File(levelFile), route, options);
      } catch (const std::exception& e) {
        r.level = level;
        r.route = route;
        r.note = e.what();
      }
      const bool mustStayUnseen = route == Ombrel::Bot::Route::Stealth && levelFile.empty() && unseen.count(level);
      if (!r.Meets(mustStayUnseen)) met = false;
      std::printf("%s\n", r.MachineLine().c_str());
      std::fflush(stdout);
      reports.push_back(r);
    }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("\n%s", Ombrel::Bot::ReportTable(reports).c_str());
  std::printf("%zu plays in %.1f s of real time\n", reports.size(), seconds);
  engine::Log::RemoveSink(errorSink);
  return check && !met ? 1 : 0;
}
