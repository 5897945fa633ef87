// Reading JSON from outside: nesting is measured before anything is built, text deeper than
// the bound is refused with a reason, and the list envelope reads whole numbers however they
// are written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/json/JsonParse.h"
#include "util/JsonHelper.h"

namespace engine {
namespace {

std::string Nested(int depth, const std::string& inner = "") {
  return std::string(static_cast<size_t>(depth), '[') + inner +
         std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonParseTest, NestingDepthCountsBracketsOutsideStrings) {
  struct Case {
    std::string text;
    int depth;
  } cases[] = {
      {"", 0},
      {"5", 0},
      {"{}", 1},
      {R"({"items":[1,[2]]})", 3},
      {R"({"a":"[[[[{{{{"})", 1},       // brackets in a string
      {R"({"a":"\"[[[[","b":[]})", 2},  // an escaped quote does not end the string
      {R"({"a":"\\","b":[[]]})", 3},    // an escaped backslash does
      {"]]]]][", 1},                    // stray closers never go below zero
      {Nested(64), 64},
      {Nested(65), 65},
      {Nested(100000), 65},  // stops counting past the bound
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.text.substr(0, 40);
  }
}

TEST(JsonParseTest, TooDeepOrInvalidTextIsRefusedWithAReason) {
  struct Case {
    std::string text;
    bool parses;
    const char* reason;
  } cases[] = {
      {Nested(64, "1"), true, ""},
      {Nested(65, "1"), false, "nested deeper than 64 levels"},
      {Nested(100000), false, "nested deeper than 64 levels"},
      {"{\"items\":[" + Nested(200000) + "]}", false, "nested deeper than 64 levels"},
      {std::string(100000, '{'), false, "nested deeper than 64 levels"},
      {"[1,2", false, "not valid JSON"},
      {"", false, "not valid JSON"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto doc = ParseJson(c.text, &error);
    EXPECT_EQ(doc.has_value(), c.parses) << c.text.substr(0, 40);
    EXPECT_EQ(error, c.reason) << c.text.substr(0, 40);
    if (doc) {
      EXPECT_EQ(doc->dump(), c.text);  // what is kept can be printed back
    }
  }
}

TEST(JsonParseTest, ListsOfNumbersReadWholeNumbersInRange) {
  struct Case {
    const char* text;
    std::vector<int> items;
    int skipped;
  } cases[] = {
      {R"({"items":[3,5.0,-2.0,0.0,-0.0,1e2]})", {3, 5, -2, 0, 0, 100}, 0},
      {R"({"items":[2147483647,-2147483648]})", {2147483647, -2147483648}, 0},
      {R"({"items":[5.5,2147483648,-2147483649,1e10,18446744073709551615,"7",null,true,7]})",
       {7},
       8},
  };
  for (const Case& c : cases) {
    util::JsonReadReport report;
    EXPECT_EQ(util::JsonToList<int>(c.text, &report), c.items) << c.text;
    EXPECT_EQ(report.skipped, c.skipped) << c.text;
  }
}

TEST(JsonParseTest, DeepListIsRefusedWhole) {
  for (const std::string& text :
       {"{\"items\":[" + Nested(100000) + "]}", "{\"items\":[1,2," + Nested(63) + "]}"}) {
    util::JsonReadReport report;
    EXPECT_TRUE(util::JsonToList<int>(text, &report).empty());
    EXPECT_FALSE(report.parsed);
    EXPECT_EQ(report.error, "nested deeper than 64 levels");
  }
}

}  // namespace
}  // namespace engine
