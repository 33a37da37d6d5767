/*
 * Gathers language codes from the environment first and SDL second, so an environment choice ranks
 * ahead. Both sources pass through LanguageCode, which drops unusable names, and a search that
 * keeps the first of any duplicates.
 */
#include "engine/app/SystemLocale.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine {

std::string SystemLocale::LanguageCode(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // "fr_FR.UTF-8" stops at the underscore as "fr"; "C.UTF-8" yields "c" and "english" has seven
  // letters, so both are refused.
  if (code.size() < 2 || code.size() > 3 || code == "c" || code == "posix") return {};
  return code;
}

std::vector<std::string> SystemLocale::PreferredLanguages() {
  std::vector<std::string> out;
  auto add = [&out](const std::string& locale) {
    const std::string code = LanguageCode(locale);
    if (!code.empty() && std::find(out.begin(), out.end(), code) == out.end()) out.push_back(code);
  };
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      // LC_ALL=C adds nothing yet still ends the loop, so LANG is not consulted.
      add(v);
      break;  // the first one set decides, as for the C library
    }
  }
#ifdef __EMSCRIPTEN__
  // Outside a page (node) there is no browser to ask, and SDL would fail.
  if (!EM_ASM_INT({ return typeof navigator !== 'undefined' && navigator.languages ? 1 : 0; })) return out;
#endif
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // The list ends at an entry whose language is null.
    for (const SDL_Locale* l = locales; l->language; ++l) add(l->language);
    SDL_free(locales);
  }
  return out;
}

}  // namespace engine
