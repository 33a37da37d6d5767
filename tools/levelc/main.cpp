// levelc: compiles a level source (JSON) into the binary level file the game
// reads, dumps a binary level file back to source form, and draws levels.
//
//   levelc compile <source.json> <level.txt>
//   levelc dump <level.txt> [<source.json>]      (to standard output without one)
//   levelc preview <level.txt> <out.png> [<pixels per unit>]
//   levelc sheet <out.png> <level.txt>...        (a contact sheet of the levels)
//
// Every mode spawns the items through the game's own item templates into a
// real stage, so what is written is what the game reads and what is drawn is
// what the game draws. The pictures are drawn through the game's renderer in
// an offscreen GL context: no display is needed.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Window.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/storage/Storage.h"
#include "stage/ItemInstantiator.h"
#include "stage/LevelSource.h"
#include "stage/Stage.h"
#include "templates/ContactSheet.h"
#include "templates/GameTemplates.h"
#include "templates/LevelPreview.h"

namespace {

constexpr int kCanvasSide = 2048;  // the largest picture drawn

int Usage() {
  std::fprintf(stderr,
               "usage: levelc compile <source.json> <level.txt>\n"
               "       levelc dump <level.txt> [<source.json>]\n"
               "       levelc preview <level.txt> <out.png> [<pixels per unit>]\n"
               "       levelc sheet <out.png> <level.txt>...\n");
  return 2;
}

std::vector<uint8_t> ReadLevel(const std::string& path) {
  const auto bytes = engine::Storage::ReadAllBytes(path);
  if (!bytes) throw std::runtime_error(path + ": cannot read the file");
  return *bytes;
}

void WritePicture(const std::string& path, const Ombrel::LevelPreview::Picture& pic) {
  if (!engine::WritePng(path, pic.width, pic.height, pic.rgba)) throw std::runtime_error(path + ": cannot write the file");
  std::printf("%s: %d x %d pixels\n", path.c_str(), pic.width, pic.height);
}

// "level_12" for ".../level_12.txt": "level 12".
std::string Label(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  for (char& c : stem)
    if (c == '_') c = ' ';
  return stem;
}

int Draw(const std::string& mode, int argc, char** argv) {
  engine::Window window;
  std::string error;
  if (!window.Create(kCanvasSide, kCanvasSide, "levelc", /*offscreen=*/true, &error)) {
    std::fprintf(stderr, "no GL context to draw with: %s\n", error.c_str());
    return 1;
  }
  if (mode == "preview") {
    Ombrel::LevelPreview::Options options;
    if (argc == 5) {
      options.pixelsPerUnit = std::strtof(argv[4], nullptr);
      if (!(options.pixelsPerUnit >= 1 && options.pixelsPerUnit <= 512)) return Usage();
    }
    WritePicture(argv[3], Ombrel::LevelPreview::Render(ReadLevel(argv[2]), argv[2], window, options));
    return 0;
  }
  const int count = argc - 3;
  // Every level drawn to fit a cell of the shape of the tallest one.
  std::vector<Ombrel::ContactSheet::Entry> entries;
  float shape = 1;
  for (int i = 3; i < argc; ++i) {
    Ombrel::LevelPreview::Options options;
    options.pixelsPerUnit = 12;
    entries.push_back({Label(argv[i]), Ombrel::LevelPreview::Render(ReadLevel(argv[i]), argv[i], window, options)});
    const auto& pic = entries.back().picture;
    shape = std::max(shape, static_cast<float>(pic.height) / pic.width);
  }
  shape = std::min(shape, 3.0f);
  const auto layout = Ombrel::ContactSheet::Fit(count, shape, kCanvasSide, kCanvasSide);
  for (int i = 0; i < count; ++i) {
    auto& e = entries[i];
    const auto& pic = e.picture;
    char size[48];
    std::snprintf(size, sizeof size, " (%.0f x %.0f)", std::round(pic.max.x - pic.min.x), std::round(pic.max.y - pic.min.y));
    e.label += size;
    // Drawn again at the cell's own scale, so no picture is shrunk by the sheet.
    Ombrel::LevelPreview::Options options;
    options.pixelsPerUnit = 512;
    options.maxWidth = layout.cellWidth;
    options.maxHeight = layout.cellHeight;
    e.picture = Ombrel::LevelPreview::Render(ReadLevel(argv[3 + i]), argv[3 + i], window, options);
  }
  WritePicture(argv[2], Ombrel::ContactSheet::Compose(entries, layout, window));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Usage();
  const std::string mode = argv[1];
  if (!((mode == "compile" && argc == 4) || (mode == "dump" && (argc == 3 || argc == 4)) ||
        (mode == "preview" && (argc == 4 || argc == 5)) || (mode == "sheet" && argc >= 4)))
    return Usage();

  try {
    if (mode == "preview" || mode == "sheet") return Draw(mode, argc, argv);
    engine::Runtime rt;
    Ombrel::RegisterGameTemplates();
    engine::Object* root = rt.CreateObject("Stage");
    Plexa::Stage* stage = root->AddComponent<Plexa::Stage>();
    const auto& instantiate = Plexa::ItemInstantiator::Func();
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
      const std::string text = Plexa::LevelSource::Dump(ReadLevel(argv[2]), argv[2], *stage, instantiate);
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
