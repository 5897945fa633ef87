/*
 * Pins the results of small helpers by comparing them with literals: JSON envelopes, text built
 * from mixed arguments, log and popup messages, edited copies of colours and vectors, and a panel
 * fitted to a safe area. The JSON cases run both ways, so what the writer prints must also read
 * back. The message and safe-area tests each build their own World. The message test also
 * registers a log sink for its duration and takes it out again before it compares what was
 * collected.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/ui/RectLayout.h"
#include "util/ColorModel.h"
#include "util/JsonHelper.h"
#include "util/KestoSafeArea.h"
#include "util/StringHelper.h"
#include "util/VectorModel.h"

namespace util {
namespace {

TEST(JsonHelper, ListsArraysAndMapsInTheirEnvelopes) {
  EXPECT_EQ(ToJson(std::vector<int>{3, 5, 9}), R"({"items":[3,5,9]})");
  EXPECT_EQ(ToJson(std::vector<int>{}), R"({"items":[]})");
  // An object without "items" reads as an empty list, not as a failure.
  EXPECT_TRUE(JsonToList<int>("{}").empty());
  EXPECT_TRUE(JsonToArray<int>("{}").empty());
  EXPECT_EQ(JsonToArray<int>(R"({"items":[1,2]})"), (std::vector<int>{1, 2}));
  const std::string pretty = ToJson(std::vector<int>{1}, true);
  EXPECT_NE(pretty.find('\n'), std::string::npos);
  EXPECT_EQ(JsonToList<int>(pretty), std::vector<int>{1});

  const std::map<std::string, int> map = {{"b", 2}, {"a", 1}};
  // The map becomes two parallel arrays in the map's own sorted order, so "a" comes first although
  // "b" was listed first. Reading pairs keys[i] with items[i].
  EXPECT_EQ(ToJson(map), R"({"items":[1,2],"keys":["a","b"]})");
  EXPECT_EQ((JsonToDict<std::string, int>(ToJson(map))), map);
  // Unreadable pairs and partners missing on one side are skipped.
  EXPECT_EQ((JsonToDict<std::string, int>(R"({"keys":["a",2,"c","d"],"items":[1,1,"x"]})")),
            (std::map<std::string, int>{{"a", 1}}));
  EXPECT_TRUE((JsonToDict<std::string, int>("{}").empty()));
  EXPECT_TRUE((JsonToDict<std::string, int>("not json").empty()));
  // std::vector<bool> hands out proxy objects instead of real bools, so the writer has to turn
  // each element into a JSON boolean itself.
  EXPECT_EQ(ToJson(std::vector<bool>{true, false}), R"({"items":[true,false]})");
}

TEST(StringHelper, BuildsTextFromArgumentsOfEveryKind) {
  const char* none = nullptr;
  const int* noInt = nullptr;
  const int seven = 7;
  EXPECT_EQ(StringHelper::Build(), "");
  EXPECT_EQ(StringHelper::Build("Tutorial_", 3), "Tutorial_3");
  EXPECT_EQ(StringHelper::Build("STAGE_BONUS_", 20, "_N"), "STAGE_BONUS_20_N");
  // A null pointer prints as "null" whatever its type, while a valid int pointer prints the number
  // it points to.
  EXPECT_EQ(StringHelper::Build(none, " ", noInt, " ", &seven), "null null 7");
  EXPECT_EQ(StringHelper::Build(engine::Vec2{1, 0.5f}), "(1, 0.5)");
  EXPECT_EQ(StringHelper::Build(engine::Vec3{-2.25f, 0, 3}), "(-2.25, 0, 3)");
  // A bool prints capitalised, and a char prints as a character, not as its code 32.
  EXPECT_EQ(StringHelper::Build(true, ' ', 1.5, ' ', -3LL, ' ', std::string("s")), "True 1.5 -3 s");
  // Calls nest: each builds its own text.
  EXPECT_EQ(StringHelper::Build("a", StringHelper::Build("b", 1), "c"), "ab1c");
}

TEST(StringHelper, LogsAndShowsMessages) {
  std::vector<std::string> lines;
  const int sink = engine::log::AddSink([&](engine::log::Level level, std::string_view line) {
    lines.push_back((level == engine::log::Level::Error ? "E " : "I ") + std::string(line));
  });
  StringHelper::Log("Stage ", 3);
  StringHelper::LogError("Fetch ", "failed");
  StringHelper::LogIf(false, "hidden");
  StringHelper::LogIf(true, "shown");
  // With no arguments Log still writes an empty line, the "I " entry below, whereas Message with
  // none leaves no trace.
  StringHelper::Log();
  engine::World world;
  std::vector<std::string> shown;
  StringHelper::Message();  // nothing
  StringHelper::Message("no popup yet");
  // From here on messages go to the handler instead of the log: "Copied 1" appears in shown and
  // not in lines.
  StringHelper::SetMessageHandler(world, [&](const std::string& t) { shown.push_back(t); });
  StringHelper::Message("Copied ", 1);
  // The sink's lambda refers to the local lines, so it must be gone before that vector is.
  engine::log::RemoveSink(sink);
  EXPECT_EQ(lines, (std::vector<std::string>{"I Stage 3", "E Fetch failed", "I shown", "I ",
                                             "I Message: no popup yet"}));
  EXPECT_EQ(shown, std::vector<std::string>{"Copied 1"});
}

TEST(ColorAndVectorModels, ReturnChangedCopies) {
  using namespace ColorModel;
  const engine::Color c{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_EQ(AddR(c, 0.5f), (engine::Color{0.6f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(AddA(c, 0.5f), (engine::Color{0.1f, 0.2f, 0.3f, 0.9f}));
  EXPECT_EQ(SetG(c, 1), (engine::Color{0.1f, 1, 0.3f, 0.4f}));
  EXPECT_EQ(SetRGB(c, 1, 1, 1), (engine::Color{1, 1, 1, 0.4f}));
  EXPECT_EQ(SetRGBA(c, 0, 0, 0, 0), (engine::Color{0, 0, 0, 0}));
  // The expected value is the same float addition rather than 0.5f, because the comparison is
  // exact.
  EXPECT_EQ(AddRGBA(c, 0, 0, 0, 0.1f).a, 0.4f + 0.1f);
  EXPECT_EQ(Orange(c), (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(c, (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));

  using namespace VectorModel;
  const engine::Vec3 v{1, 2, 3};
  EXPECT_EQ(VectorModel::AddX(v, 1), (engine::Vec3{2, 2, 3}));
  EXPECT_EQ(SetZ(v, 0), (engine::Vec3{1, 2, 0}));
  EXPECT_EQ(ToVec2(v), (engine::Vec2{1, 2}));
  // x, y and z become r, g and b unclamped, with alpha 1.
  EXPECT_EQ(ToCol(v), (engine::Color{1, 2, 3, 1}));
  EXPECT_EQ(VectorModel::SetY(engine::Vec2{1, 2}, 5), (engine::Vec2{1, 5}));
  EXPECT_EQ(ToVec3(engine::Vec2{1, 2}), (engine::Vec3{1, 2, 0}));
}

TEST(KestoSafeArea, StretchesThePanelOverASaferAreaThatIsShorterThanTheScreen) {
  engine::World world;
  engine::Node* panel = world.SceneRoot().CreateChild("SafePanel");
  auto* rect = panel->AddComponent<engine::RectLayout>();
  rect->size = {720, 1280};
  // Apply resizes and re-anchors the RectLayout on the same node.
  auto* safe = panel->AddComponent<KestoSafeArea>();

  // As tall as the screen, even if narrower: unchanged.
  safe->Apply({720, 1280, 20, 0, 680, 1280});
  EXPECT_EQ(rect->size, (engine::Vec2{720, 1280}));
  EXPECT_EQ(rect->anchor, (engine::Vec2{0.5f, 0.5f}));

  // A notch of 64 pixels at the top and 32 at the bottom of a 1440 × 2560 screen.
  safe->Apply({1440, 2560, 0, 32, 1440, 2464});
  const auto anchors = SafeAreaAnchors({1440, 2560, 0, 32, 1440, 2464});
  ASSERT_TRUE(anchors);
  EXPECT_FLOAT_EQ(anchors->min.y, 32.0f / 2560);
  EXPECT_FLOAT_EQ(anchors->max.y, 2496.0f / 2560);
  EXPECT_FLOAT_EQ(rect->size.x, 720);
  // The height shrinks by the safe share of the screen: 1280 × 2464 / 2560 = 1232. The anchor
  // moves to the safe area's middle, 1264 / 2560 = 0.49375, a little below the centre.
  EXPECT_FLOAT_EQ(rect->size.y, 1280 * 2464.0f / 2560);
  EXPECT_FLOAT_EQ(rect->anchor.y, (32.0f + 2496.0f) / 2 / 2560);
  // A screen of no size gives no anchors, as there is nothing to take fractions of.
  EXPECT_FALSE(SafeAreaAnchors({0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace util
