// Reading stage files: the envelope, record shapes, and bad input that must never stop play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "game/field/StageFile.h"

namespace game {
namespace {

// Collects the error lines logged while it lives.
struct ErrorLog {
  std::vector<std::string> lines;
  int id;
  ErrorLog() {
    id = engine::log::AddSink([this](engine::log::Level l, std::string_view m) {
      if (l == engine::log::Level::Error) lines.emplace_back(m);
    });
  }
  ~ErrorLog() { engine::log::RemoveSink(id); }
};

TEST(StageFileTest, ReadsRecordsInOrderWithDefaults) {
  ErrorLog log;
  auto recs = ParseStageText(
      R"({"items":[{"objectType":"MaxBall","maxBall":12},)"
      R"({"yPos":3,"xPos":-2,"life":7,"blockType":6,"objectType":"Block","extra":"ignored"},)"
      R"({"objectType":"Item","itemType":4,"xPos":1,"yPos":2,"bindCode":5},)"
      R"({"objectType":"Sparkle","xPos":1}]})",
      "Stages/stage1");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0].objectType, "MaxBall");
  EXPECT_EQ(recs[0].maxBall, 12);
  EXPECT_EQ(recs[1].blockType, 6);
  EXPECT_EQ(recs[1].xPos, -2);
  EXPECT_EQ(recs[1].yPos, 3);
  EXPECT_EQ(recs[1].life, 7);
  EXPECT_EQ(recs[1].bindCode, 0);  // missing keys keep their defaults
  EXPECT_EQ(recs[2].itemType, 4);
  EXPECT_EQ(recs[2].bindCode, 5);
  EXPECT_EQ(recs[3].objectType, "Sparkle");  // kept; the field build ignores unknown kinds
  EXPECT_TRUE(log.lines.empty());
}

TEST(StageFileTest, BadInputIsSkippedWithOneErrorNamingTheFile) {
  struct Case {
    const char* text;
    size_t records;
    size_t errors;
  } cases[] = {
      {"not json at all", 0, 1},
      {R"({"items":[{"objectType":"Block","life":1},)", 0, 1},  // truncated
      {"{}", 0, 0},                                             // an empty list
      {R"({"items":5})", 0, 1},
      {"[1,2,3]", 0, 1},
      {R"({"items":[{"objectType":"Block","life":"many"},{"objectType":"Block","life":2},)"
       R"({"objectType":7},12,{"objectType":"Block","xPos":1.5}]})",
       1, 1},  // three unusable records, one good one, one line
      {R"({"items":[{"objectType":"Block","life":null}]})", 1, 0},  // null reads as absent
  };
  for (const Case& c : cases) {
    ErrorLog log;
    auto recs = ParseStageText(c.text, "Stages/stage9");
    EXPECT_EQ(recs.size(), c.records) << c.text;
    ASSERT_EQ(log.lines.size(), c.errors) << c.text;
    if (c.errors) {
      EXPECT_NE(log.lines[0].find("Stages/stage9"), std::string::npos) << log.lines[0];
    }
  }
}

TEST(StageFileTest, StagePathHasNoPadding) {
  EXPECT_EQ(StagePath(1), "Stages/stage1");
  EXPECT_EQ(StagePath(12), "Stages/stage12");
  EXPECT_EQ(StagePath(300), "Stages/stage300");
}

}  // namespace
}  // namespace game
