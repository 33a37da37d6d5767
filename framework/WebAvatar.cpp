/*
 * Loads the picture at an avatar's address and shares it with all avatars through static caches.
 * SetUrl or OnEnable leads to Load, which follows known redirections to a cached picture or else
 * sends a WebRequest. An image answer is cached and shown; a JSON answer is stored as a
 * redirection and its target goes back through SetUrl. DefaultTexture doubles as the mark for
 * "nothing loaded yet".
 */
#include "framework/WebAvatar.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "framework/UriEscape.h"
#include "framework/WebRequest.h"
#include "engine/storage/JsonReader.h"

namespace Mirel {

// live_ holds raw pointers, so each avatar is listed from constructor to destructor, enabled or
// not; ClearCache and AddToCache dereference every entry.
WebAvatar::WebAvatar() { live_.push_back(this); }

WebAvatar::~WebAvatar() { std::erase(live_, this); }

std::shared_ptr<engine::Texture> WebAvatar::Cached(const std::string& address) {
  auto it = cacheDict_.find(address);
  return it == cacheDict_.end() ? nullptr : it->second;
}

void WebAvatar::ClearCache() {
  for (WebAvatar* a : live_)
    if (a->image && a->image->texture && a->image->texture != DefaultTexture) a->Show(DefaultTexture);
  cacheList_.clear();
  cacheDict_.clear();
  redirectCacheDict_.clear();
}

void WebAvatar::Show(const std::shared_ptr<engine::Texture>& texture) {
  if (engine::RawImage* img = image.Get()) img->texture = texture;
}

void WebAvatar::SetUrl(const std::string& value) {
  if (value == url_) return;
  if (!url_.empty() && WebRequest::HasInstance()) WebRequest::Instance()->Abort(url_);
  url_ = value;
  Show(DefaultTexture);
  if (url_.empty()) return;
  // An inactive avatar sends no request: it shows a picture cached under this very address, or
  // waits for OnEnable to load it.
  if (GameObject().ActiveInHierarchy()) {
    OnEnable();
  } else if (auto cached = Cached(url_)) {
    Show(cached);
  }
}

void WebAvatar::OnEnable() {
  engine::RawImage* img = image.Get();
  // A picture other than the default is left alone. OnDisable puts the default back, so enabling
  // again loads again, usually from the cache.
  if (img && img->texture == DefaultTexture) Load();
}

void WebAvatar::OnDisable() {
  if (!url_.empty()) Show(DefaultTexture);
}

void WebAvatar::OnDestroy() { OnDisable(); }

void WebAvatar::Load() {
  std::string address = url_;
  for (int hops = 0; !address.empty(); ++hops) {
    if (auto cached = Cached(address)) {
      Show(cached);
      return;
    }
    auto redirect = redirectCacheDict_.find(address);
    if (redirect == redirectCacheDict_.end()) break;
    // Eight redirections may be followed; a ninth ends the load. A cycle such as A to B to A stops
    // here too.
    if (hops == MaxRedirects) {
      engine::Log::Warning("WebAvatar: too many redirections from " + url_);
      return;
    }
    address = redirect->second;
  }
  if (address.empty()) return;
  // The avatar may be destroyed before the answer comes. The answer is still cached for the
  // others.
  engine::Ref<WebAvatar> self(this);
  WebRequest::Instance()->Send(address, [self, address](WebRequest::Result& r) {
    if (!r.IsSuccess()) return;
    if (r.www->GetResponseHeader("Content-Type").starts_with("image/")) {
      auto texture = engine::Texture::Create(128, 128);
      std::string error;
      if (!texture->LoadImage(r.Bytes(), &error)) {
        engine::Log::Warning("WebAvatar: " + address + " is no picture: " + error);
        return;
      }
      texture->name = address;
      // If another load of this address finished first, AddToCache keeps that picture and drops
      // this one. Showing the cached one matters because eviction finds its users by comparing
      // texture pointers.
      AddToCache(address, texture);
      // The avatar may have moved on to another address meanwhile.
      if (WebAvatar* a = self.Get(); a && a->ResolvesTo(address)) a->Show(Cached(address));
      return;
    }
    std::string target;
    try {
      const nlohmann::json doc = engine::JsonReader::Parse(r.Text());
      target = doc.at("data").at("url").get<std::string>();
    } catch (const std::exception& e) {
      engine::Log::Error("WebAvatar: the answer of " + address + " names no picture: " + e.what());
      return;
    }
    // Leftover backslashes go first, then characters not allowed in an address are escaped: a\/b
    // c.png becomes a/b%20c.png.
    std::erase(target, '\\');
    target = UriEscape::Uri(target);
    redirectCacheDict_[address] = target;
    if (WebAvatar* a = self.Get()) a->SetUrl(target);
  });
}

// Load may have requested the end of a redirection chain while url_ still holds its start, so
// comparing url_ alone would reject a wanted picture.
bool WebAvatar::ResolvesTo(const std::string& address) const {
  std::string at = url_;
  for (int hops = 0; hops <= MaxRedirects; ++hops) {
    if (at == address) return true;
    auto it = redirectCacheDict_.find(at);
    if (it == redirectCacheDict_.end()) return false;
    at = it->second;
  }
  return false;
}

void WebAvatar::AddToCache(const std::string& address, const std::shared_ptr<engine::Texture>& texture) {
  // A second load of an address already cached keeps the first picture.
  if (cacheDict_.count(address)) return;
  cacheList_.push_back(address);
  cacheDict_[address] = texture;
  // Age counts from loading, since a cache hit does not move an address back in the list. The 26th
  // picture pushes out the first.
  while (static_cast<int>(cacheList_.size()) > MaxCacheAllowed) {
    const std::string oldest = cacheList_.front();
    cacheList_.erase(cacheList_.begin());
    auto it = cacheDict_.find(oldest);
    if (it == cacheDict_.end()) continue;
    const std::shared_ptr<engine::Texture> evicted = it->second;
    cacheDict_.erase(it);
    for (WebAvatar* a : live_)
      if (a->image && a->image->texture == evicted) a->Show(DefaultTexture);
  }
}

}  // namespace Mirel
