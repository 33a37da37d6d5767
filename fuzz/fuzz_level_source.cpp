// The level tool's compiler: a level source (JSON) compiled through the real
// templates into a stage. A source is either refused with a
// LevelSource::Error or compiles; a compiled level dumps back to a source
// that compiles to the same bytes.
#include <string_view>

#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "support/FuzzSupport.h"
#include "support/StageHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto& instantiate = Plexa::ItemInstantiator::Func();
  std::vector<uint8_t> bytes;
  {
    fuzz::StageHost host;
    try {
      bytes = Plexa::LevelSource::Compile(text, "fuzz.json", host.Stage(), instantiate);
    } catch (const Plexa::LevelSource::Error&) {
      return 0;
    }
  }
  std::string dumped;
  {
    fuzz::StageHost host;
    dumped = Plexa::LevelSource::Dump(bytes, "fuzz.txt", host.Stage(), instantiate);
  }
  fuzz::StageHost host;
  const std::vector<uint8_t> again = Plexa::LevelSource::Compile(dumped, "dumped.json", host.Stage(), instantiate);
  fuzz::Check(again == bytes, "a compiled level dumped and compiled again gives other bytes");
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}
