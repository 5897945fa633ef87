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
  // Each message is copied into a string of its own, so it can still be read after the logging
  // call that passed the view has returned.
  std::vector<std::string> lines;
  int id;
  ErrorLog() {
    // The sink captures this, so an ErrorLog has to stay where it was built; a copy or a move
    // would leave the sink writing to the old object.
    id = engine::log::AddSink([this](engine::log::Level l, std::string_view m) {
      if (l == engine::log::Level::Error) lines.emplace_back(m);
    });
  }
  // The destructor body runs before the members are destroyed, so the sink is gone before lines
  // is.
  ~ErrorLog() { engine::log::RemoveSink(id); }
};

// Mixes the four outcomes of a good file: a record with one key, one with its keys shuffled and an
// unknown key, one that leaves keys out, and one of an unknown kind. None of them may log an
// error.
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

// Gives valid JSON of empty arrays inside each other, exactly depth levels deep: Nested(2) is
// "[[]]".
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

TEST(StageFileTest, BadInputIsSkippedWithOneErrorNamingTheFile) {
  // Well-formed JSON that is wrong only in its depth. A parser that recursed once per level could
  // run out of stack here, so the limit has to act during the reading and not after it.
  const std::string deepRecord =
      R"({"items":[{"objectType":"Block","life":)" + Nested(100000) + "}]}";
  // The envelope object, the items array and the record object make 3 levels, and 62 more give 65,
  // one over the limit of 64. The key x belongs to no kind, so depth counts even inside a value
  // that would be ignored.
  const std::string deepMember = R"({"items":[{"objectType":"Block","life":1,"x":)" + Nested(62) +
                                 "}]}";  // 65 levels with the envelope
  struct Case {
    std::string text;
    size_t records;
    // Counts log lines, not bad records: the case with three unusable records expects a single
    // line.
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
      {deepRecord, 0, 1},
      {deepMember, 0, 1},
      {"{\"items\":[" + Nested(62) + "]}", 0, 1},  // 64 levels: read, the record is unusable
  };
  for (const Case& c : cases) {
    ErrorLog log;
    // The deep record is about 200,000 characters long, so a failure message shows only the first
    // 60.
    const std::string shown = c.text.substr(0, 60);
    auto recs = ParseStageText(c.text, "Stages/stage9");
    EXPECT_EQ(recs.size(), c.records) << shown;
    // An assertion that stops the test, because lines[0] is read next and must exist when an error
    // is expected.
    ASSERT_EQ(log.lines.size(), c.errors) << shown;
    if (c.errors) {
      EXPECT_NE(log.lines[0].find("Stages/stage9"), std::string::npos) << log.lines[0];
      EXPECT_LT(log.lines[0].size(), 400u) << "a long record is cut in the log";
    }
  }
}

// Type checks apply only to the keys that the record's objectType uses. "life":"n/a" is harmless
// in a MaxBall record, while "life":5.5 drops a Block.
TEST(StageFileTest, EachRecordReadsOnlyTheKeysOfItsKind) {
  struct Case {
    const char* record;
    bool kept;
    // Filled by position: objectType, maxBall, maxPoint, blockType, bindCode, life, itemType,
    // xPos, yPos. So {"Item", 0, 0, 0, 5, 0, 4, 1, 2} means bindCode 5, itemType 4, column 1 and
    // row 2. A change in the order of ObjectData's fields would shift these values without a
    // compile error.
    ObjectData read;  // what the record reads as, when kept
  } cases[] = {
      // Keys of other kinds are ignored whatever they hold.
      {R"({"objectType":"MaxBall","maxBall":12,"maxPoint":0.0,"life":"n/a","xPos":[1]})",
       true,
       {"MaxBall", 12}},
      {R"({"objectType":"MaxPoint","maxPoint":300,"maxBall":0.5,"blockType":{"a":1}})",
       true,
       {"MaxPoint", 0, 300}},
      {R"({"objectType":"Block","blockType":6,"life":4,"xPos":-2,"yPos":3,"bindCode":7,)"
       R"("maxBall":"n/a","maxPoint":1e40,"itemType":0.5})",
       true,
       {"Block", 0, 0, 6, 7, 4, 0, -2, 3}},
      {R"({"objectType":"Item","itemType":4,"xPos":1,"yPos":2,"bindCode":5,"life":"x",)"
       R"("blockType":-0.25,"maxBall":null})",
       true,
       {"Item", 0, 0, 0, 5, 0, 4, 1, 2}},
      {R"({"objectType":"Sparkle","xPos":"left","life":1.5})", true, {"Sparkle"}},
      // A whole number may be written with a fraction of zero.
      {R"({"objectType":"Block","blockType":1.0,"life":5.0,"xPos":-3.0,"yPos":1e1})",
       true,
       {"Block", 0, 0, 1, 0, 5, 0, -3, 10}},
      {R"({"objectType":"MaxBall","maxBall":20.0})", true, {"MaxBall", 20}},
      // A key of the record's own kind must be a whole number that fits.
      {R"({"objectType":"Block","life":5.5})", false, {}},
      {R"({"objectType":"Block","xPos":"1"})", false, {}},
      {R"({"objectType":"Item","itemType":true})", false, {}},
      {R"({"objectType":"Item","bindCode":3000000000})", false, {}},
      {R"({"objectType":"MaxPoint","maxPoint":[300]})", false, {}},
      {R"({"objectType":"MaxBall","maxBall":"n/a","maxPoint":2})", false, {}},
  };
  for (const Case& c : cases) {
    ErrorLog log;
    // Each record is alone in its envelope, so the record count and the error count speak for that
    // record only.
    auto recs = ParseStageText(std::string(R"({"items":[)") + c.record + "]}", "Stages/stage2");
    ASSERT_EQ(recs.size(), c.kept ? 1u : 0u) << c.record;
    EXPECT_EQ(log.lines.size(), c.kept ? 0u : 1u) << c.record;
    if (!c.kept) continue;
    const ObjectData& r = recs[0];
    // All nine fields are compared, not just those of the record's kind, so a value taken from an
    // ignored key would show up as something other than its default.
    EXPECT_EQ(r.objectType, c.read.objectType) << c.record;
    EXPECT_EQ(r.maxBall, c.read.maxBall) << c.record;
    EXPECT_EQ(r.maxPoint, c.read.maxPoint) << c.record;
    EXPECT_EQ(r.blockType, c.read.blockType) << c.record;
    EXPECT_EQ(r.bindCode, c.read.bindCode) << c.record;
    EXPECT_EQ(r.life, c.read.life) << c.record;
    EXPECT_EQ(r.itemType, c.read.itemType) << c.record;
    EXPECT_EQ(r.xPos, c.read.xPos) << c.record;
    EXPECT_EQ(r.yPos, c.read.yPos) << c.record;
  }
}

// Both limits are inclusive: columns -5 to 5 and rows -8 to 10000. The cases take values on the
// limits, one step beyond them, and the two ends of int, where a check that did arithmetic first
// could overflow.
TEST(StageFileTest, BlocksAndItemsOutsideTheFieldAreSkipped) {
  struct Case {
    const char* kind;
    int x, y;
    bool kept;
  } cases[] = {
      {"Block", -5, -8, true},
      {"Block", 5, 10000, true},
      {"Item", 0, 6, true},
      {"Block", 6, 0, false},
      {"Block", -6, 0, false},
      {"Item", 0, -9, false},
      {"Block", 0, 10001, false},
      {"Item", 2147483647, 0, false},
      {"Block", 0, -2147483647 - 1, false},
  };
  for (const Case& c : cases) {
    ErrorLog log;
    // Only the kind and the position are written, for example
    // {"objectType":"Block","xPos":6,"yPos":0}, so the position alone decides whether the record
    // is kept.
    const std::string record = std::string(R"({"objectType":")") + c.kind + R"(","xPos":)" +
                               std::to_string(c.x) + R"(,"yPos":)" + std::to_string(c.y) + "}";
    // The MaxPoint record has no position and is kept in every case. It shows that a misplaced
    // record is dropped by itself and the rest of the file is still read: 2 records when the
    // second is kept, 1 when it is not.
    auto recs = ParseStageText(
        R"({"items":[{"objectType":"MaxPoint","maxPoint":5},)" + record + "]}", "Stages/stage5");
    EXPECT_EQ(recs.size(), c.kept ? 2u : 1u) << record;
    if (c.kept) {
      EXPECT_TRUE(log.lines.empty()) << record;
    } else {
      ASSERT_EQ(log.lines.size(), 1u) << record;
      EXPECT_EQ(log.lines[0],
                "Stage file Stages/stage5: records placed outside the field skipped: 1 (columns "
                "-5 to 5, rows -8 to 10000)");
    }
  }
}

// Two envelope levels and 63 nested arrays make 65. The MaxBall record ahead of them is good, yet
// nothing is returned: a file that is too deep is refused whole, not read up to the point where it
// fails.
TEST(StageFileTest, TooDeepFileIsRefusedWithTheReason) {
  ErrorLog log;
  auto recs = ParseStageText(
      R"({"items":[{"objectType":"MaxBall","maxBall":3},)" + Nested(63) + "]}", "Stages/stage4");
  EXPECT_TRUE(recs.empty());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Stage file Stages/stage4: nested deeper than 64 levels");
}

// The path carries no file extension, and the number is written without leading zeros whatever its
// length.
TEST(StageFileTest, StagePathHasNoPadding) {
  EXPECT_EQ(StagePath(1), "Stages/stage1");
  EXPECT_EQ(StagePath(12), "Stages/stage12");
  EXPECT_EQ(StagePath(300), "Stages/stage300");
}

}  // namespace
}  // namespace game
