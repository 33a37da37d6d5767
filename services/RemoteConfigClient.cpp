#include "services/RemoteConfigClient.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/JsonReader.h"
#include "engine/storage/Storage.h"
#include "framework/WebRequest.h"

namespace Vey {

RemoteConfigClient::RemoteConfigClient(std::string url) : url_(std::move(url)) {}

std::shared_ptr<RemoteConfigClient> RemoteConfigClient::Install(const std::string& url) {
  auto client = std::make_shared<RemoteConfigClient>(url);
  if (url.empty()) {
    engine::RemoteConfig::SetProvider(nullptr);  // defaults only
    return client;
  }
  client->LoadCache();
  engine::RemoteConfig::SetProvider(client);
  client->Fetch();
  return client;
}

std::optional<std::string> RemoteConfigClient::Find(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool RemoteConfigClient::Parse(const std::string& text, std::map<std::string, std::string>& out,
                               std::string& error) {
  error = "the document is not a JSON object";
  const nlohmann::json doc =
      engine::JsonReader::TryParse(text, &error, {MaxDocumentBytes, MaxDocumentDepth}).value_or(nullptr);
  if (!doc.is_object()) return false;
  out.clear();
  for (const auto& [key, value] : doc.items()) out[key] = value.is_string() ? value.get<std::string>() : value.dump();
  return true;
}

bool RemoteConfigClient::LoadCache() {
  if (url_.empty()) return false;
  const std::filesystem::path folder = engine::Storage::PersistentFolder();
  if (folder.empty()) return false;
  const std::filesystem::path file = folder / CacheFileName;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  if (size > MaxDocumentBytes) {  // not even read
    engine::Log::Warning("The cached remote configuration of " + std::to_string(size) + " bytes is larger than the " +
                         std::to_string(MaxDocumentBytes) + " allowed and was ignored");
    return false;
  }
  const auto text = engine::Storage::ReadAllText(file);
  if (!text) return false;
  std::string error;
  std::map<std::string, std::string> values;
  if (!Parse(*text, values, error)) {
    engine::Log::Warning(std::string("The cached remote configuration is unreadable: ") + error);
    return false;
  }
  values_ = std::move(values);
  return true;
}

void RemoteConfigClient::Fetch() {
  if (url_.empty()) return;
  if (fetching_ && Mirel::WebRequest::HasInstance() && Mirel::WebRequest::Instance()->IsRunning(url_)) return;
  fetching_ = true;
  std::weak_ptr<bool> alive = alive_;
  Mirel::WebRequest::Instance()->Send(url_, [this, alive](Mirel::WebRequest::Result& r) {
    if (alive.expired()) return;
    fetching_ = false;
    if (!r.IsSuccess()) {
      engine::Log::Warning("The remote configuration could not be fetched: " + r.Error());
      return;
    }
    if (r.Bytes().size() > MaxDocumentBytes) {  // not even unpacked
      engine::Log::Warning("The remote configuration of " + std::to_string(r.Bytes().size()) +
                           " bytes is larger than the " + std::to_string(MaxDocumentBytes) + " allowed and was ignored");
      return;
    }
    Received(r.Text());
  });
}

void RemoteConfigClient::Received(const std::string& text) {
  std::string error;
  std::map<std::string, std::string> values;
  if (!Parse(text, values, error)) {
    engine::Log::Warning("The remote configuration is unreadable: " + error);
    return;
  }
  if (values == values_) return;
  values_ = std::move(values);
  const std::filesystem::path folder = engine::Storage::PersistentFolder();
  if (!folder.empty() && !engine::Storage::WriteAllText(folder / CacheFileName, text))
    engine::Log::Warning("The remote configuration could not be cached");
  engine::RemoteConfig::NotifyValuesArrived();
}

}  // namespace Vey
