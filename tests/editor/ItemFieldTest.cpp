#include <gtest/gtest.h>

#include <algorithm>

#include "editor/EditorDocument.h"
#include "editor/ItemField.h"
#include "editor/LevelBench.h"
#include "editor/Palette.h"
#include "engine/core/Resources.h"
#include "stage/LevelSource.h"
#include "support/Harness.h"
#include "EditorTestSupport.h"
#include "stage/StageFixture.h"

namespace {

using Ombrel::Editor::EditorDocument;
using Ombrel::Editor::ItemField;
using Ombrel::Editor::Json;
using Ombrel::Editor::Palette;
using Kind = Plexa::PayloadField::Kind;

class ItemFieldTest : public ::testing::Test {
 protected:
  testing_support::Harness h;

  static const ItemField* Find(const std::vector<ItemField>& fields, const std::string& path) {
    for (const ItemField& f : fields) {
      if (f.Path() == path) return &f;
      static std::vector<ItemField> nested;
      nested = f.Fields();
      for (const ItemField& n : nested)
        if (n.Path() == path) return &n;
    }
    return nullptr;
  }
  // What the level tool says of the document's source with `value` under
  // `path` of item `index`'s payload ("" when it takes it).
  static std::string LevelToolSays(const EditorDocument& doc, size_t index, const std::string& path, const Json& value) {
    Json source = Json::parse(doc.Text());
    Json* at = &source["items"][index]["payload"];
    for (size_t start = 0;;) {
      const size_t dot = path.find('.', start);
      at = &(*at)[path.substr(start, dot == std::string::npos ? std::string::npos : dot - start)];
      if (dot == std::string::npos) break;
      start = dot + 1;
    }
    *at = value;
    try {
      Ombrel::Editor::LevelBench bench;
      bench.Compile(source.dump(), doc.Name());
    } catch (const Plexa::LevelSource::Error& e) {
      return e.what();
    }
    return {};
  }
};

// The fields of an item come from its payload record: names in order,
// kinds, the reader's ranges and the values the item holds.
TEST_F(ItemFieldTest, DescribesTheItemsRecord) {
  auto doc = EditorDocument::Starter("new.json");
  const size_t chest = static_cast<size_t>(doc->IndexOf("chest_1")), floor = static_cast<size_t>(doc->IndexOf("floor"));
  const auto fields = ItemField::Of(*doc, chest);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].Path(), "interactableData");
  EXPECT_EQ(fields[0].Kind(), Kind::Record);
  EXPECT_EQ(fields[1].Path(), "coinsSpawned");
  EXPECT_EQ(fields[1].Kind(), Kind::Int);
  EXPECT_EQ(fields[1].Description().min, -2147483648.0);
  EXPECT_EQ(fields[1].Description().max, 2147483647.0);
  EXPECT_EQ(fields[1].Value(), 10);
  const auto nested = fields[0].Fields();
  ASSERT_EQ(nested.size(), 2u);
  EXPECT_EQ(nested[1].Path(), "interactableData.interactDuration");
  EXPECT_EQ(nested[1].Kind(), Kind::Float);
  EXPECT_EQ(nested[1].Value(), 1.5);
  EXPECT_TRUE(nested[1].IsGiven(*doc));

  const auto ground = ItemField::Of(*doc, floor);
  ASSERT_EQ(ground.size(), 1u);
  EXPECT_EQ(ground[0].Kind(), Kind::Vec2);
  EXPECT_EQ(ground[0].Value(), Json::parse(R"({"x":10,"y":20})"));
  EXPECT_TRUE(ItemField::Of(*doc, static_cast<size_t>(doc->IndexOf("exit"))).empty());  // no settings
}

// A typed Set refuses what the level tool refuses, in its very words, and
// changes nothing; a value it takes is one step, written in the source's form.
TEST_F(ItemFieldTest, SetRefusesWithTheLevelToolsMessage) {
  auto doc = EditorDocument::Starter("level_31.json");
  const size_t chest = static_cast<size_t>(doc->IndexOf("chest_1"));
  const size_t floor = static_cast<size_t>(doc->IndexOf("floor"));
  const size_t wall = 2;
  ASSERT_EQ(doc->At(wall).TemplateName(), "WallVertical");
  const std::string original = doc->Text();
  const struct {
    size_t item;
    const char* path;
    Json value;
  } cases[] = {
      {chest, "coinsSpawned", "ten"},                         // a string for a whole number
      {chest, "coinsSpawned", 1e12},                          // beyond its range
      {chest, "coinsSpawned", 2.5},                           // not whole
      {chest, "interactableData.interactDuration", true},     // a bool for a number
      {chest, "interactableData.interactCount", Json::array()},
      {floor, "size", 4},                                     // a number for a vector
      {floor, "size", Json::parse(R"({"x": 1, "q": 2})")},    // a key the vector has not
      {wall, "size", 900},                                    // longer than a wall may be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " = " + c.value.dump());
    const auto fields = ItemField::Of(*doc, c.item);
    const ItemField* field = Find(fields, c.path);
    ASSERT_NE(field, nullptr);
    const std::string expected = LevelToolSays(*doc, c.item, c.path, c.value);
    ASSERT_FALSE(expected.empty());
    const auto r = field->Set(*doc, c.value);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, expected);
    EXPECT_EQ(r.field, std::string("payload.") + c.path);
    EXPECT_EQ(doc->Text(), original);
    EXPECT_FALSE(doc->History().CanUndo());
  }

  const auto fields = ItemField::Of(*doc, chest);
  ASSERT_TRUE(Find(fields, "interactableData.interactDuration")->Set(*doc, 0.1).ok);
  ASSERT_TRUE(Find(fields, "coinsSpawned")->Set(*doc, 7.0).ok);
  EXPECT_EQ(doc->At(chest).Payload().dump(),
            R"({"interactableData":{"interactCount":1,"interactDuration":0.1},"coinsSpawned":7,"coinsGained":100})");
  ASSERT_TRUE(ItemField::Of(*doc, floor)[0].Set(*doc, engine::Vec3(12, 22, 0)).ok == false);  // a Vec2 has no z
  ASSERT_TRUE(doc->Undo());
  ASSERT_TRUE(doc->Undo());
  EXPECT_EQ(doc->Text(), original);
}

// The palette is every item template of the registry, each described from
// its record with its template's settings; an item type registered beside
// the game's shows by itself.
TEST_F(ItemFieldTest, PaletteListsEveryItemTemplate) {
  engine::Resources::Register("Items/TestSized", [](engine::Object& o) { o.AddComponent<stage_test::SizedItem>(); });
  const auto entries = Palette::Read();
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Everything the shipped levels use is there.
  for (const auto& path : editor_test::ShippedLevels()) {
    const auto doc = EditorDocument::Open(path);
    for (const auto& item : doc->Items())
      EXPECT_NE(std::find(names.begin(), names.end(), item.TemplateName()), names.end()) << item.TemplateName();
  }
  EXPECT_NE(std::find(names.begin(), names.end(), "TestSized"), names.end());

  const auto entry = [&](const std::string& name) {
    return *std::find_if(entries.begin(), entries.end(), [&](const Palette::Entry& e) { return e.name == name; });
  };
  const auto route = entry("Waypoints").payload;
  ASSERT_EQ(route.size(), 3u);
  EXPECT_EQ(route[0].key, "points");
  EXPECT_EQ(route[0].kind, Kind::List);
  ASSERT_EQ(route[0].element.size(), 1u);
  EXPECT_EQ(route[0].element[0].kind, Kind::Vec3);
  const auto laser = entry("LaserTriple").payload;
  ASSERT_EQ(laser.size(), 4u);
  EXPECT_EQ(laser[3].key, "turnOnLaser");
  EXPECT_EQ(laser[3].element[0].kind, Kind::Bool);
  EXPECT_EQ(Json::parse(laser[0].value).size(), 3u);  // the template's three beams
  EXPECT_EQ(entry("GuardMelee").payload[0].kind, Kind::String);
  EXPECT_TRUE(entry("Door").payload.empty());
}

}  // namespace
