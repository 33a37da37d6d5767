/*
 * Builds a full-screen page that shows why a run failed, and breaks the reason into short lines
 * for it. Show creates a canvas root with a backdrop and a message object under it, and passes the
 * reason through Wrap before setting it as the text. Wrap is a pure function of its arguments, so
 * it can be used without a Runtime.
 */
#include "engine/app/FailureScreen.h"

#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine {

std::string FailureScreen::Wrap(std::string_view text, size_t columns) {
  std::string out;
  size_t lineLength = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    if (end > i) {
      const size_t word = end - i;
      // The 1 is the joining space: at 11 columns "hello world" (5 + 1 + 5) stays on one line, at
      // 10 it breaks.
      if (lineLength > 0 && lineLength + 1 + word > columns) {
        out += '\n';
        lineLength = 0;
      } else if (lineLength > 0) {
        out += ' ';
        ++lineLength;
      }
      // A word longer than a line (a file's path) is cut into lines, after
      // a path separator where one falls in the line's second half.
      std::string_view rest = text.substr(i, word);
      // With zero columns the cut would be 0 and the loop would never end, hence the second
      // condition.
      while (lineLength + rest.size() > columns && columns > 0) {
        size_t cut = columns - lineLength;
        const size_t slash = rest.substr(0, cut).find_last_of("/\\");
        // At 40 columns a slash at index 25 cuts after 26 characters; one at index 10 is ignored
        // and all 40 are used.
        if (slash != std::string_view::npos && slash + 1 > cut / 2) cut = slash + 1;
        out.append(rest.substr(0, cut));
        out += '\n';
        rest.remove_prefix(cut);
        lineLength = 0;
      }
      out.append(rest);
      lineLength += rest.size();
    }
    // Line breaks in the text are kept, so blank lines survive, while runs of spaces shrink to
    // one.
    if (end < text.size() && text[end] == '\n') {
      out += '\n';
      lineLength = 0;
      ++end;
    }
    i = end;
  }
  return out;
}

Object* FailureScreen::Show(Runtime& rt, const std::string& reason) {
  Object* root = rt.CreateObject("FailureScreen");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = std::numeric_limits<int>::max();
  canvas->referenceResolution = Vec2(540, 960);
  canvas->scaleMode = Canvas::ScaleMode::Expand;  // the whole reason fits upright or lying
  Object* backdrop = rt.CreateObject("Backdrop", root);
  auto* image = backdrop->AddComponent<Image>();
  image->color = Color(0.08f, 0.08f, 0.1f, 0.92f);
  UiRect::Of(*backdrop).Stretch();
  Object* message = rt.CreateObject("Reason", root);
  auto* text = message->AddComponent<Text>();
  text->text = Wrap(reason, Columns);
  text->fontSize = 22;
  text->alignment = Text::Alignment::MiddleCenter;
  text->color = Color(1, 0.85f, 0.8f, 1);
  UiRect& rect = UiRect::Of(*message);
  rect.Stretch();
  return root;
}

}  // namespace engine
