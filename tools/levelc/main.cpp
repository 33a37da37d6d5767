// levelc: compiles a level source (JSON) into the binary level file the game
// reads, and dumps a binary level file back to source form.
//
//   levelc compile <source.json> <level.txt>
//   levelc dump <level.txt> [<source.json>]      (to standard output without one)
//
// Both directions spawn the items through the game's own item templates into
// a real stage, so what is written is what the game reads.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "templates/GameTemplates.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: levelc compile <source.json> <level.txt>\n"
               "       levelc dump <level.txt> [<source.json>]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  if (!((mode == "compile" && argc == 4) || (mode == "dump" && (argc == 3 || argc == 4)))) return Usage();

  engine::Runtime rt;
  Ombrel::RegisterGameTemplates();
  engine::Object* root = rt.CreateObject("Stage");
  Plexa::Stage* stage = root->AddComponent<Plexa::Stage>();
  const auto& instantiate = Plexa::ItemInstantiator::Func();

  try {
    if (mode == "compile") {
      const auto text = engine::Storage::ReadAllText(argv[2]);
      if (!text) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[2]);
        return 1;
      }
      const auto bytes = Plexa::LevelSource::Compile(*text, argv[2], *stage, instantiate);
      if (!engine::Storage::WriteAllBytes(argv[3], bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[3]);
        return 1;
      }
      std::printf("%s: %zu bytes\n", argv[3], bytes.size());
    } else {
      const auto bytes = engine::Storage::ReadAllBytes(argv[2]);
      if (!bytes) {
        std::fprintf(stderr, "%s: cannot read the file\n", argv[2]);
        return 1;
      }
      const std::string text = Plexa::LevelSource::Dump(*bytes, argv[2], *stage, instantiate);
      if (argc == 4) {
        if (!engine::Storage::WriteAllText(argv[3], text)) {
          std::fprintf(stderr, "%s: cannot write the file\n", argv[3]);
          return 1;
        }
      } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
