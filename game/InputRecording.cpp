#include "game/InputRecording.h"
#include "engine/core/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/app/Application.h"
#include "engine/storage/Storage.h"
#include "game/Fnv1a.h"
#include "game/SessionState.h"
#include "engine/storage/JsonReader.h"

namespace Ombrel {
namespace {

constexpr std::string_view kMagic = "ombrel-recording";

// Numbers are written and read without the locale, so a recording reads the
// same everywhere; floats round-trip exactly.
template <class T>
void Put(std::string& out, T value) {
  char buf[64];
  const auto r = engine::FloatChars::ToChars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

template <class T>
bool Get(std::string_view s, T& value) {
  const auto r = engine::FloatChars::FromChars(s.data(), s.data() + s.size(), value);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Runs of spaces count as one gap. The views point into the caller's text and must not outlive it.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ') ++j;
    if (j > i) out.push_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

// The text after the first `words` words of a line.
std::string_view Rest(std::string_view line, size_t words) {
  // Inner and trailing spaces of the remainder are kept: for "version 1.0 beta" and one word the
  // result is "1.0 beta".
  size_t i = 0;
  for (size_t w = 0; w < words; ++w) {
    while (i < line.size() && line[i] == ' ') ++i;
    while (i < line.size() && line[i] != ' ') ++i;
  }
  while (i < line.size() && line[i] == ' ') ++i;
  return line.substr(i);
}

}  // namespace

std::string InputRecording::Write() const {
  std::string out;
  out.reserve(256 + frames.size() * 24);
  out += kMagic;
  out += ' ';
  Put(out, Format);
  out += "\nversion " + version + "\ncontent " + SessionState::Hex(content);
  out += "\nlevel " + levelType + " ";
  Put(out, level);
  out += "\nseed ";
  Put(out, seed);
  out += "\nsize ";
  Put(out, width);
  out += ' ';
  Put(out, height);
  out += "\nstep ";
  Put(out, step);
  out += '\n';
  for (const auto& [key, value] : settings) out += "set " + key + "=" + value + "\n";
  out += "input\n";
  for (const Frame& f : frames) {
    Put(out, f.frame);
    out += ' ';
    if (f.down) out += 'D';
    if (f.held) out += 'H';
    if (f.up) out += 'U';
    if (!f.down && !f.held && !f.up) out += '-';
    out += ' ';
    Put(out, f.position.x);
    out += ' ';
    Put(out, f.position.y);
    for (int k = 0; k < f.keyCount; ++k) {
      out += ' ';
      Put(out, f.keys[k]);
    }
    if (f.wheel != 0) {
      out += " w ";
      Put(out, f.wheel);
    }
    if (f.stick != engine::Vec2(0)) {
      out += " s ";
      Put(out, f.stick.x);
      out += ' ';
      Put(out, f.stick.y);
    }
    out += '\n';
  }
  if (ended) {
    out += "end ";
    Put(out, frameCount);
    out += "\noutcome " + outcome + "\nstate hash " + SessionState::Hex(stateHash) + "\n";
  }
  return out;
}

InputRecording InputRecording::Parse(const std::string& text, const std::string& name) {
  InputRecording r;
  int lineNo = 0;
  auto fail = [&](const std::string& why) -> void {
    throw std::runtime_error(name + ":" + std::to_string(lineNo) + ": " + why);
  };
  enum class Part { Magic, Header, Input, End } part = Part::Magic;
  bool hasOutcome = false, hasHash = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos) eol = text.size();
    std::string_view line(text.data() + pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto w = Words(line);
    if (w.empty()) continue;
    switch (part) {
      case Part::Magic: {
        int format = 0;
        if (w.size() != 2 || w[0] != kMagic || !Get(w[1], format)) fail("this is not a recording");
        if (format > Format || format < 1)
          fail("recording format " + std::string(w[1]) + " is not one this build reads (" +
               std::to_string(Format) + ")");
        part = Part::Header;
        break;
      }
      case Part::Header:
        if (w[0] == "version") {
          r.version = std::string(Rest(line, 1));
        } else if (w[0] == "content") {
          if (w.size() != 2 || w[1].size() != 16 ||
              std::from_chars(w[1].data(), w[1].data() + 16, r.content, 16).ptr != w[1].data() + 16)
            fail("bad content stamp");
        } else if (w[0] == "level") {
          if (w.size() != 3 || !Get(w[2], r.level) || r.level < 1) fail("bad level");
          r.levelType = std::string(w[1]);
        } else if (w[0] == "seed") {
          if (w.size() != 2 || !Get(w[1], r.seed)) fail("bad seed");
        } else if (w[0] == "size") {
          if (w.size() != 3 || !Get(w[1], r.width) || !Get(w[2], r.height) || r.width < 16 || r.height < 16 ||
              r.width > 8192 || r.height > 8192)
            fail("bad size");
        } else if (w[0] == "step") {
          if (w.size() != 2 || !Get(w[1], r.step) || !(r.step > 0 && r.step <= 1)) fail("bad step");
        } else if (w[0] == "set") {
          const std::string_view kv = Rest(line, 1);
          const size_t eq = kv.find('=');
          if (eq == std::string_view::npos || eq == 0) fail("bad setting");
          r.settings[std::string(kv.substr(0, eq))] = std::string(kv.substr(eq + 1));
        } else if (w[0] == "input" && w.size() == 1) {
          part = Part::Input;
        } else {
          fail("unknown line '" + std::string(line) + "'");
        }
        break;
      case Part::Input: {
        if (w[0] == "end") {
          if (w.size() != 2 || !Get(w[1], r.frameCount) || r.frameCount < 1) fail("bad end");
          if (!r.frames.empty() && r.frames.back().frame > r.frameCount) fail("input after the last frame");
          part = Part::End;
          break;
        }
        Frame f;
        if (w.size() < 4 || w.size() > 4 + MaxKeys + 2 + 3 || !Get(w[0], f.frame) || f.frame < 1) fail("bad input line");
        if (!r.frames.empty() && f.frame <= r.frames.back().frame) fail("frames out of order");
        if (w[1] != "-") {
          for (char c : w[1]) {
            bool& flag = c == 'D' ? f.down : c == 'H' ? f.held : c == 'U' ? f.up : f.down;
            if ((c != 'D' && c != 'H' && c != 'U') || flag) fail("bad pointer state '" + std::string(w[1]) + "'");
            flag = true;
          }
        }
        if (!Get(w[2], f.position.x) || !Get(w[3], f.position.y)) fail("bad pointer position");
        bool wheelRead = false;
        for (size_t k = 4; k < w.size(); ++k) {
          if (w[k] == "w") {
            // After the keys, once, before a stick.
            if (wheelRead || k + 1 >= w.size() || !Get(w[k + 1], f.wheel) || f.wheel == 0 || !std::isfinite(f.wheel))
              fail("bad wheel");
            wheelRead = true;
            ++k;
            continue;
          }
          if (wheelRead && w[k] != "s") fail("bad wheel");
          if (w[k] == "s") {
            if (k + 3 != w.size() || !Get(w[k + 1], f.stick.x) || !Get(w[k + 2], f.stick.y) ||
                std::abs(f.stick.x) > 1 || std::abs(f.stick.y) > 1)
              fail("bad stick");
            break;
          }
          if (f.keyCount == MaxKeys || !Get(w[k], f.keys[f.keyCount++]) || f.keys[f.keyCount - 1] == 0) fail("bad key");
        }
        r.frames.push_back(f);
        break;
      }
      case Part::End:
        if (w[0] == "outcome") {
          r.outcome = std::string(Rest(line, 1));
          hasOutcome = true;
        } else if (w.size() == 3 && w[0] == "state" && w[1] == "hash" && w[2].size() == 16 &&
                   std::from_chars(w[2].data(), w[2].data() + 16, r.stateHash, 16).ptr == w[2].data() + 16) {
          hasHash = true;
        } else {
          fail("unknown line '" + std::string(line) + "'");
        }
        break;
    }
  }
  if (part == Part::Magic) fail("this is not a recording");
  if (part != Part::End || !hasOutcome || !hasHash)
    throw std::runtime_error(name + ": the recording is unfinished (it has no end, outcome and state hash)");
  r.ended = true;
  return r;
}

// The settings replace those in options instead of being merged. Level, version and content stamp
// are not passed on here.
void InputRecording::ApplyTo(engine::AppOptions& options) const {
  options.seed = seed;
  options.width = width;
  options.height = height;
  options.fixedFrameStep = step;
  options.fixedStep = true;
  options.frames = frameCount;
  options.settings = settings;
}

uint64_t InputRecording::ContentStamp(const std::filesystem::path& dataFolder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const char* dir : {"Levels", "Chapters"}) {
    for (fs::recursive_directory_iterator it(dataFolder / dir, ec), end; !ec && it != end; it.increment(ec))
      // Navigation data made ahead is derived from the levels, not content.
      if (it->is_regular_file(ec) && it->path().extension() != ".nav") files.push_back(it->path());
  }
  if (fs::is_regular_file(dataFolder / "Config/settings.json", ec)) files.push_back(dataFolder / "Config/settings.json");
  std::sort(files.begin(), files.end());
  Fnv1a h;
  for (const fs::path& file : files) {
    const std::string rel = file.lexically_relative(dataFolder).generic_string();
    h.Text(rel);
    const auto bytes = engine::Storage::ReadAllBytes(file);
    h.Value(bytes ? static_cast<uint64_t>(bytes->size()) : ~0ull);
    if (bytes) h.Bytes(bytes->data(), bytes->size());
  }
  return h.Hash();
}

std::string InputRecording::AppVersion(const std::filesystem::path& dataFolder) {
  const auto text = engine::Storage::ReadAllText(dataFolder / "Config/app.json");
  if (!text) return "";
  const auto json = engine::JsonReader::TryParse(*text).value_or(nullptr);
  if (!json.is_object() || !json.contains("appVersion") || !json["appVersion"].is_string()) return "";
  return json["appVersion"].get<std::string>();
}

}  // namespace Ombrel
