#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace engine {
class Texture;
}  // namespace engine

namespace Mirel {

// Shows the picture at an address in a raw image. Pictures are kept in a
// cache shared by every avatar for the whole run (at most MaxCacheAllowed,
// the oldest evicted first); an address may also answer with a JSON document
// {"data": {"url": "<picture address>"}}, which is followed and remembered.
// While nothing is loaded, and after a failed load, DefaultTexture shows. An
// evicted picture is released at once: avatars that show it fall back to
// DefaultTexture.
class WebAvatar : public engine::Component {
 public:
  static constexpr int MaxCacheAllowed = 25;
  // Redirections followed in one load at most (a cycle stops there).
  static constexpr int MaxRedirects = 8;

  inline static std::shared_ptr<engine::Texture> DefaultTexture;

  engine::Ref<engine::RawImage> image;  // set by the template

  WebAvatar();
  ~WebAvatar() override;

  const std::string& Url() const { return url_; }
  void SetUrl(const std::string& value);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The shared cache (addresses oldest first), for tests and tools.
  static const std::vector<std::string>& CachedUrls() { return cacheList_; }
  static std::shared_ptr<engine::Texture> Cached(const std::string& url);
  static const std::map<std::string, std::string>& Redirects() { return redirectCacheDict_; }
  // Empties the cache and the learned redirections.
  static void ClearCache();

 private:
  void Load();
  bool ResolvesTo(const std::string& address) const;
  void Show(const std::shared_ptr<engine::Texture>& texture);
  static void AddToCache(const std::string& url, const std::shared_ptr<engine::Texture>& texture);

  std::string url_;

  inline static std::vector<std::string> cacheList_;
  inline static std::map<std::string, std::shared_ptr<engine::Texture>> cacheDict_;
  inline static std::map<std::string, std::string> redirectCacheDict_;
  inline static std::vector<WebAvatar*> live_;
};

}  // namespace Mirel
