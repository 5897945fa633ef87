// The profile's star lists as stored text: a damaged or hostile value reads as an empty list
// (with a line in the log) and never stops a win from being recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "profile/GameData.h"
#include "tools/sim/PlaySession.h"

namespace profile {
namespace {

std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') +
         std::string(static_cast<size_t>(depth), ']');
}

TEST(ProfileListTest, UnreadableStarListReadsEmptyAndTheNextWinIsRecorded) {
  for (const std::string& bad : {"{\"items\":[4," + Nested(100000) + "]}", std::string("{\"it"),
                                 "{\"items\":[4,[" + Nested(63) + "]]}"}) {
    tools::PlaySession session;  // a world and a profile kept in memory
    std::vector<std::string> errors;
    int sink = engine::log::AddSink([&](engine::log::Level l, std::string_view m) {
      if (l == engine::log::Level::Error) errors.emplace_back(m);
    });
    session.Store().SetString("SCORE2_STAGE", R"({"items":[3]})");
    session.Store().SetString("SCORE3_STAGE", bad);
    GameData& gd = GameData::Instance();
    EXPECT_EQ(gd.GetStageScore(3), 2);
    EXPECT_EQ(gd.GetStageScore(4), 0);
    gd.NowPoint = gd.MaxPoint = 100;  // three stars
    gd.SetStageScore(4);
    EXPECT_EQ(gd.GetStageScore(4), 3);
    EXPECT_EQ(session.Store().GetString("SCORE3_STAGE"), R"({"items":[4]})");
    engine::log::RemoveSink(sink);
    ASSERT_FALSE(errors.empty()) << bad.substr(0, 40);
    EXPECT_NE(errors[0].find("SCORE3_STAGE"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace profile
