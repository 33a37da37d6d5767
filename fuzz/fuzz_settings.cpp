// The settings asset read from its file: a bad asset is refused with a
// std::runtime_error; a read one finds every item by its name, the later of
// two of the same name winning.
#include <stdexcept>

#include "framework/Settings.h"
#include "support/FuzzSupport.h"

namespace {

template <class T, class Get>
void CheckList(const std::vector<Mirel::Settings::Item<T>>& items, Get get) {
  for (size_t i = 0; i < items.size(); ++i) {
    bool later = false;
    for (size_t j = i + 1; j < items.size() && !later; ++j) later = items[j].name == items[i].name;
    if (later) continue;
    const auto got = get(items[i].name);
    fuzz::Check(got == items[i].value || (got != got && items[i].value != items[i].value),
                "an item does not read back by its name");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz::ScratchFile("settings.json", data, size);
  std::shared_ptr<Mirel::Settings> s;
  try {
    s = Mirel::Settings::Load(file);
  } catch (const std::runtime_error&) {
    return 0;
  }
  CheckList(s->strings, [&](const std::string& n) { return s->GetString(n).value_or("\x01missing"); });
  CheckList(s->ints, [&](const std::string& n) { return s->GetInt(n); });
  CheckList(s->floats, [&](const std::string& n) { return s->GetFloat(n); });
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
