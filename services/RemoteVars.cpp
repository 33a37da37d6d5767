#include "services/RemoteVars.h"

#include <charconv>

#include "engine/core/Culture.h"
#include "engine/core/Log.h"
#include "engine/core/PerRuntime.h"
#include "progression/SecurePrefs.h"

namespace Vey {
namespace {

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

const engine::PerRuntime<RemoteVars::Registry>& RemoteVars::Registries() {
  static const engine::PerRuntime<Registry> registries;
  return registries;
}

RemoteVars::Registry& RemoteVars::Current() { return Registries().Get(); }

const std::vector<std::pair<std::string, std::string>>& RemoteVars::Vars() {
  static const std::vector<std::pair<std::string, std::string>> kNone;
  const Registry* r = Registries().Find();
  return r ? r->dict : kNone;
}

std::string RemoteVars::GetSecurePrefsKey(std::string_view id) { return "RemoteVars_" + std::string(id); }

const std::string* RemoteVars::Find(std::string_view id) {
  const Registry* r = Registries().Find();
  if (!r) return nullptr;
  for (const auto& [k, v] : r->dict)
    if (k == id) return &v;
  return nullptr;
}

void RemoteVars::LogMissing(std::string_view id) {
  engine::Log::Error("RemoteVars " + std::string(id) + " does not exist.");
}

std::string RemoteVars::Checked(size_t index, std::string text, std::string_view from) {
  const Registry& r = Current();
  const auto& [id, _] = r.dict[index];
  const Info& info = r.info[index];
  try {
    switch (info.kind) {
      case Kind::Int32: FromText<int32_t>(id, text); break;
      case Kind::Int64: FromText<int64_t>(id, text); break;
      case Kind::Float: FromText<float>(id, text); break;
      case Kind::Text: break;
    }
    return text;
  } catch (const RemoteVarsFormatError& e) {
    engine::Log::Warning(std::string(e.what()) + " (" + std::string(from) + "); the default \"" + info.defaultText +
                         "\" is kept");
    return info.defaultText;
  }
}

void RemoteVars::AddText(std::string_view id, std::string text, Kind kind) {
  if (Find(id))
    throw std::invalid_argument("An item with the same key has already been added. Key: " + std::string(id));
  const std::string key = GetSecurePrefsKey(id);
  Registry& r = Current();
  r.dict.emplace_back(std::string(id), text);
  r.info.push_back({kind, std::move(text)});
  if (Mirel::SecurePrefs::IsInitialized() && Mirel::SecurePrefs::HasKey(key))
    r.dict.back().second = Checked(r.dict.size() - 1, Mirel::SecurePrefs::GetString(key), "stored");
}

void RemoteVars::SetText(std::string_view id, std::string text) {
  if (Registry* r = Registries().Find())
    for (auto& [k, v] : r->dict) {
      if (k != id) continue;
      v = std::move(text);
      if (Mirel::SecurePrefs::IsInitialized()) Mirel::SecurePrefs::SetString(GetSecurePrefsKey(id), v);
      return;
    }
  LogMissing(id);
}

void RemoteVars::Load(const LoadCallback& callback) {
  if (!Mirel::SecurePrefs::IsInitialized()) {
    engine::Log::Error("RemoteVars requires SecurePrefs to be initialized.");
    return;
  }
  Registry& r = Current();
  std::vector<std::string> ids;
  ids.reserve(r.dict.size());
  for (const auto& [k, v] : r.dict) ids.push_back(k);
  for (size_t i = 0; i < ids.size(); ++i) {
    const std::string current = r.dict[i].second;
    SetText(ids[i], callback ? Checked(i, callback(ids[i], current), "from the server") : current);
  }
}

std::string RemoteVars::ToText(float v) { return engine::Culture::Current().FormatFloat(v); }

int64_t RemoteVars::ParseInteger(std::string_view id, const std::string& text, int64_t min, int64_t max) {
  std::string_view s = TrimBlanks(text);
  // from_chars accepts a leading minus but no plus, so the plus is dropped here: " +42 " reads as
  // 42.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be consumed, so "12abc" fails. 3000000000 parses as 64-bit but fails the
  // int32_t range passed in as min and max.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < min || v > max)
    throw RemoteVarsFormatError("RemoteVars " + std::string(id) + ": \"" + text + "\" is not an integer of its type");
  return v;
}

float RemoteVars::ParseFloat(std::string_view id, const std::string& text) {
  float v = 0;
  if (!engine::Culture::Current().ParseFloat(TrimBlanks(text), v))
    throw RemoteVarsFormatError("RemoteVars " + std::string(id) + ": \"" + text + "\" is not a number");
  return v;
}

}  // namespace Vey
