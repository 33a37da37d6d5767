#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/EditorDocument.h"
#include "editor/LevelBench.h"
#include "support/Harness.h"
#include "EditorTestSupport.h"

namespace {

using Ombrel::Editor::EditorDocument;

class EditorDocumentTest : public ::testing::Test {
 protected:
  testing_support::Harness h;
  editor_test::TempFolder folder;
};

// Every shipped level opened and saved unchanged is its source byte for
// byte, and what it saves compiles to the very level the build makes.
TEST_F(EditorDocumentTest, ShippedLevelsSaveBackByteForByte) {
  const auto levels = editor_test::ShippedLevels();
  ASSERT_GE(levels.size(), 30u);
  for (const auto& path : levels) {
    SCOPED_TRACE(path.filename().string());
    const std::string source = editor_test::ReadText(path);
    auto doc = EditorDocument::Open(path);
    EXPECT_FALSE(doc->IsDirty());
    EXPECT_EQ(doc->Text(), source);
    const auto saved = folder.Path() / path.filename();
    ASSERT_TRUE(doc->Save(saved));
    EXPECT_EQ(editor_test::ReadText(saved), source);
    EXPECT_EQ(doc->Path(), saved);
    EXPECT_FALSE(doc->IsDirty());
  }
}

// A source in another layout is read as the level tool reads it and written
// once into the house layout, which compiles to the same level.
TEST_F(EditorDocumentTest, OtherLayoutsAreRewrittenIntoTheHouseLayout) {
  const std::string loose = R"({"items":[
      {"payload":{"size":{"x":3,"y":3}},"template":"Ground","position":{"x":2,"z":3}},
      {"template":"Door","id":"exit","rotation":{"x":0,"y":0,"z":0,"w":1}}]})";
  auto doc = EditorDocument::FromText(loose, "loose.json");
  EXPECT_EQ(doc->LevelType(), "");
  EXPECT_EQ(doc->At(0).Position(), engine::Vec3(2, 0, 3));
  const std::string text = doc->Text();
  EXPECT_EQ(text,
            "{\n  \"items\": [\n"
            "    {\"payload\": {\"size\": {\"x\": 3, \"y\": 3}}, \"template\": \"Ground\", \"position\": {\"x\": 2, "
            "\"z\": 3}},\n"
            "    {\"template\": \"Door\", \"id\": \"exit\", \"rotation\": {\"x\": 0, \"y\": 0, \"z\": 0, \"w\": 1}}\n"
            "  ]\n}\n");
  Ombrel::Editor::LevelBench bench;
  EXPECT_EQ(bench.Compile(text, "a"), bench.Compile(loose, "b"));
  EXPECT_EQ(EditorDocument::FromText(text, "again")->Text(), text);
}

TEST_F(EditorDocumentTest, RefusesWhatIsNoLevelSource) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{\"items\": [", "not a level source"},
      {"[]", "must be a JSON object"},
      {"{\"levelType\": \"main\"}", "\"items\" must be an array"},
      {"{\"items\": [], \"extra\": 1}", "unknown key 'extra'"},
      {"{\"items\": [{\"id\": \"x\"}]}", "record 0"},
      {"{\"items\": [3]}", "record 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      EditorDocument::FromText(c.text, "bad.json");
      ADD_FAILURE() << "accepted";
    } catch (const EditorDocument::Error& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

// An item the level tool refuses for its settings is still opened (the
// checks list it) and written back as it was.
TEST_F(EditorDocumentTest, KeepsItemsTheLevelToolRefuses) {
  const std::string text =
      "{\n  \"items\": [\n    {\"template\": \"Ground\", \"position\": [1, 0, 2], \"payload\": {\"size\": 5}},\n"
      "    {\"template\": \"NoSuchThing\", \"position\": [4, 0, 4]}\n  ]\n}\n";
  auto doc = EditorDocument::FromText(text, "bad.json");
  ASSERT_EQ(doc->Count(), 2u);
  EXPECT_EQ(doc->At(0).Position(), engine::Vec3(1, 0, 2));  // read without the payload
  EXPECT_EQ(doc->At(1).Position(), engine::Vec3(0, 0, 0));  // not read at all
  EXPECT_EQ(doc->Text(), text);
}

// A missing file opens as the starter level, dirty until written; what it
// writes opens again as the same level, clean.
TEST_F(EditorDocumentTest, MissingFileStartsFromTheStarterLevel) {
  const auto path = folder.Path() / "level_31.json";
  auto doc = EditorDocument::Open(path);
  EXPECT_TRUE(doc->IsDirty());
  EXPECT_EQ(doc->Path(), path);
  EXPECT_EQ(doc->LevelType(), "main");
  std::vector<std::string> templates;
  for (const auto& item : doc->Items()) templates.push_back(item.TemplateName());
  for (const char* needed : {"Ground", "WallVertical", "WallHorizontal", "Player", "Chest", "Door"})
    EXPECT_NE(std::find(templates.begin(), templates.end(), needed), templates.end()) << needed;
  ASSERT_TRUE(doc->Save());
  EXPECT_FALSE(doc->IsDirty());
  auto again = EditorDocument::Open(path);
  EXPECT_FALSE(again->IsDirty());
  EXPECT_EQ(again->Text(), doc->Text());
  Ombrel::Editor::LevelBench bench;
  EXPECT_NO_THROW(bench.Compile(doc->Text(), "starter"));
}

TEST_F(EditorDocumentTest, AFailedSaveChangesNothing) {
  auto doc = EditorDocument::Starter("new.json");
  std::string error;
  std::filesystem::create_directory(folder.Path() / "taken");
  EXPECT_FALSE(doc->Save(folder.Path() / "taken", &error));  // a folder is there
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(doc->IsDirty());
  EXPECT_TRUE(doc->Path().empty());
  EXPECT_FALSE(doc->Save(&error));  // no file yet
}

}  // namespace
