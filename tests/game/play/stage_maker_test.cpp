// Making stages: the curve over the stage numbers, a stage balanced by the bot (won by its
// check run, the share of runs asked for won, the same on any number of threads), the report
// and the plot's PNG.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "tools/sim/Bot.h"
#include "tools/sim/Simulator.h"
#include "tools/stagegen/Plot.h"
#include "tools/stagegen/StageMaker.h"

namespace tools {
namespace {

// Walks the default range stage by stage. Ordinary neighbours may stay level but never get easier,
// and a rest stage is compared with the stage just before it.
TEST(StageMakerTest, TheCurveRisesWithARestEveryTenthStage) {
  StageMakerOptions o;
  StageCurve previous = CurveAt(o.firstStage, o);
  EXPECT_EQ(previous.stageLevel, 1);
  EXPECT_EQ(previous.lifeAmplify, 1);
  EXPECT_DOUBLE_EQ(previous.winShare, o.startWinShare);
  for (int stage = o.firstStage + 1; stage <= o.lastStage; ++stage) {
    const StageCurve c = CurveAt(stage, o);
    EXPECT_EQ(c.rest, stage % 10 == 0);
    if (c.rest) {
      const StageCurve before = CurveAt(stage - 1, o);
      EXPECT_LE(c.stageLevel, before.stageLevel);
      // At stage 10 the rest may tie with stage 9's level; from stage 20 on it has to be strictly
      // lower.
      if (stage >= 20) {
        EXPECT_LT(c.stageLevel, before.stageLevel);
      }
      EXPECT_GT(c.winShare, before.winShare);
      EXPECT_LE(c.winShare, 0.95);
    } else if (!previous.rest) {
      EXPECT_GE(c.stageLevel, previous.stageLevel);
      EXPECT_LE(c.winShare, previous.winShare);
    }
    // Updated on rest stages too, so the stage after one, such as 11 after 10, sees previous.rest
    // and skips the comparison.
    previous = c;
  }
  EXPECT_EQ(CurveAt(o.lastStage - 1, o).stageLevel, o.maxLevel - 1);
  // Past the last stage the win share holds at its end value instead of running on.
  EXPECT_DOUBLE_EQ(CurveAt(o.lastStage + 5, o).winShare, o.endWinShare);
}

TEST(StageMakerTest, AStageIsBalancedByTheBotAndMadeTheSameOnAnyThreads) {
  StageMakerOptions o;
  o.firstStage = 11;
  o.lastStage = 12;
  o.runs = 4;
  o.candidates = 6;
  // Equal start and end shares keep the target at 0.75 for both stages, which makes 3 wins of 4
  // the least to accept.
  o.startWinShare = 0.75;
  o.endWinShare = 0.75;
  const std::vector<MadeStage> one = MakeStages(o, 1);
  const std::vector<MadeStage> two = MakeStages(o, 2);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(ReportCsv(one), ReportCsv(two));
  for (const MadeStage& s : one) {
    SCOPED_TRACE("stage " + std::to_string(s.curve.stage));
    ASSERT_TRUE(s.made) << s.problem;
    // The pointer difference is the index of s in one, which picks the same stage out of two.
    EXPECT_EQ(StageFileText(s.records), StageFileText(two[&s - &one[0]].records));
    ASSERT_GE(s.records.size(), 3u);
    EXPECT_EQ(s.records[0].objectType, "MaxBall");
    EXPECT_EQ(s.records[0].maxBall, s.maxBall);
    EXPECT_EQ(s.records[1].maxPoint, s.maxPoint);
    EXPECT_GE(s.wins, 3);  // 75 % of 4
    EXPECT_TRUE(s.checkWon);
    EXPECT_GT(s.botRuns, s.runs);
    // The check run is volley-sim's bot run: seed 1, the even angles.
    SimOptions check;
    // The check plays the text a stage file would hold, so an error in writing the records would
    // show here as well.
    check.stageText = StageFileText(s.records);
    check.stageNumber = s.curve.stage;
    check.bot = true;
    check.candidates = Bot::EvenAngles(o.candidates);
    check.revive = "decline";
    check.dump = false;
    check.check = true;
    std::ostringstream out;
    const SimResult r = RunSimulation(check, out);
    EXPECT_TRUE(r.won);
    EXPECT_TRUE(r.violations.empty());
  }
  const std::string csv = ReportCsv(one);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "stage,stageLevel,lifeAmplify,rest,targetWinShare,maxBall,maxPoint,runs,wins,winRate,"
            "threeStarRate,meanVolleys,blocks,items,totalLife,attempts,botRuns,kinds");
  // The header and two stages, each line ended by a newline.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 3);
}

TEST(StageMakerTest, ThePlotIsAPngOfItsPicture) {
  Picture pic(40, 30);
  pic.Fill(0, 0, 39, 29, 0x102030);
  pic.Line(0, 0, 39, 29, 0xFF0000);
  pic.Print(2, 2, "AB 12%", 0x00FF00, 1);
  EXPECT_EQ(pic.At(0, 0), 0xFF0000u);
  EXPECT_EQ(pic.At(39, 29), 0xFF0000u);
  EXPECT_EQ(pic.At(39, 0), 0x102030u);
  const std::string png = EncodePng(pic);
  // The least a PNG can hold: 8 bytes of signature, 25 for the IHDR chunk (13 of data and 12 of
  // framing), and 12 of framing each for IDAT and IEND.
  ASSERT_GT(png.size(), 8u + 25 + 12 + 12);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  // PNG stores numbers with the high byte first. The cast to uint8_t comes before widening because
  // a signed char of 0x80 or more would spread its sign over the upper bits.
  auto u32 = [&](size_t at) {
    return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
           (uint32_t(uint8_t(png[at + 2])) << 8) | uint32_t(uint8_t(png[at + 3]));
  };
  EXPECT_EQ(u32(16), 40u);
  EXPECT_EQ(u32(20), 30u);
  // The header's checksum, then the picture's rows back out of the deflated data.
  EXPECT_EQ(u32(29), uint32_t(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  // The second chunk starts at 8 + 25 = 33, its type is at 37 and its data at 41. All the pixels
  // have to be in this one chunk for the unpacking below to succeed.
  const uint32_t idatLength = u32(33);
  EXPECT_EQ(png.substr(37, 4), "IDAT");
  std::string raw(30 * (40 * 3 + 1), '\0');
  // Goes in as the buffer's capacity and comes back as the number of bytes unpacked.
  uLongf size = static_cast<uLongf>(raw.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size,
                       reinterpret_cast<const Bytef*>(png.data() + 41), idatLength),
            Z_OK);
  ASSERT_EQ(size, raw.size());
  for (int y = 0; y < 30; ++y) {
    EXPECT_EQ(raw[static_cast<size_t>(y) * 121], 0);  // no filter
    for (int x = 0; x < 40; ++x) {
      // A row is 121 bytes, one filter byte and 40 pixels of 3, so pixel (2, 1) starts at 121 + 1
      // + 6 = 128.
      const size_t at = static_cast<size_t>(y) * 121 + 1 + static_cast<size_t>(x) * 3;
      const uint32_t c = (uint32_t(uint8_t(raw[at])) << 16) |
                         (uint32_t(uint8_t(raw[at + 1])) << 8) | uint32_t(uint8_t(raw[at + 2]));
      ASSERT_EQ(c, pic.At(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
}

}  // namespace
}  // namespace tools
