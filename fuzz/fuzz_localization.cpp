// The localization asset read from its file, then used as the interface uses
// it: enabled, every language chosen in turn, every text looked up with and
// without placeholder values. A bad asset is refused with a
// std::runtime_error; a read one never throws in use.
#include <stdexcept>
#include <string>

#include "engine/core/Runtime.h"
#include "framework/Localization.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static engine::Runtime runtime;  // the enabled asset is a Runtime's
  const auto file = fuzz::ScratchFile("texts.json", data, size);
  std::shared_ptr<Mirel::Localization> asset;
  try {
    asset = Mirel::Localization::Load(file);
  } catch (const std::runtime_error&) {
    return 0;
  }
  Mirel::Localization::Enable(asset);
  const Mirel::Localization::Data values{{"number", "3"}, {"name", "{{name}}"}, {"", "x"}};
  const size_t languages = asset->languages.size();
  for (size_t l = 0; l < languages && l < 8; ++l) {
    Mirel::Localization::ChangeLanguage(static_cast<int>(l));
    fuzz::Check(Mirel::Localization::CurrentLanguage() == static_cast<int>(l), "the language asked for is not on");
    (void)Mirel::Localization::GetCurrentLanguageName();
    for (const auto& item : asset->languages[l].items) {
      (void)Mirel::Localization::HasID(item.id);
      (void)Mirel::Localization::IsDataRequired(item.id);
      const std::string raw = Mirel::Localization::GetText(item.id);
      const std::string filled = Mirel::Localization::GetText(item.id, &values);
      fuzz::Check(Mirel::Localization::HasPlaceholder(raw) || filled == raw,
                  "a text without placeholders changes when filled");
      fuzz::Check(Mirel::Localization::GetScale(item.id) > 0, "a scale is not above 0");
      (void)Mirel::Localization::GetText(item.id, static_cast<int>(l), &values);
    }
  }
  // With no language at all these refuse (out_of_range), as the tests say.
  if (languages > 0) {
    Mirel::Localization::NextLanguage();
    Mirel::Localization::ChangeLanguage("English");
  }
  Mirel::Localization::Disable(asset.get());
  fuzz::Check(!Mirel::Localization::IsReady(), "the asset stays on after Disable");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
