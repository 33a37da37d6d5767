#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
class Text;
}  // namespace engine

namespace Mirel {

// Shows the text of `ID` from the localization asset on an interface text:
// its placeholders filled from `data`, its case forced by `textCase`, and the
// text's font size multiplied by the item's scale (the previous scale undone
// first, so refreshing never compounds; sizes are rounded to whole units,
// halves to even). Refreshes before its first frame, whenever it is enabled,
// and whenever the language changes. An empty ID leaves the text alone.
class LocalizedText : public engine::Component {
 public:
  enum class TextCase { NormalCase = 0, UpperCase = 1, LowerCase = 2 };
  struct Data {
    std::string key;
    std::string value;
  };

  engine::Ref<engine::Text> text;  // the object's own text when not set
  std::string ID;
  TextCase textCase = TextCase::NormalCase;
  std::vector<Data> data;  // each key at most once
  float lastScale = 0;     // the scale applied last; 0 counts as 1

  // From the current language (-1) or the language at that index.
  void Refresh(int language = -1);
  // Sets (or adds) one placeholder value and refreshes.
  void SetData(std::string_view key, std::string_view value);

  // The id a text object starts with when it is first made localizable: its
  // current content trimmed, lower-cased, spaces turned to underscores.
  static std::string DefaultID(std::string_view content);
  // Refreshes every active LocalizedText in the runtime's loaded scenes.
  static void RefreshAll(engine::Runtime& rt);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
};

}  // namespace Mirel
