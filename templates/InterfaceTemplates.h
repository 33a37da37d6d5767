#pragma once

namespace engine {
class Object;
}

namespace Ombrel {

class LevelList;

// The game scene's texts: a screen canvas with the level's title at the top
// ("level_title", upper-cased), sized and placed by the settings asset
// ("levelTitleFontSize", "levelTitleTop" in canvas units of a 1080-wide
// screen). With `withTextSheet` it also lists every text of the
// localization asset in the current language, placeholders filled with
// sample values (a development view for checking translations).
engine::Object* BuildGameTexts(bool withTextSheet);

// The level list (its button in the top-left corner and its panel), from the
// templates "UI/LevelList" and "UI/LevelListRow" (see RegisterInterfaceTemplates).
LevelList* BuildLevelList(engine::Object* parent);
// The interface templates the game scene instantiates (the level list and
// its rows), registered with the current Runtime.
void RegisterInterfaceTemplates();

}  // namespace Ombrel
