/*
 * Assembles the JSON text of a stage, an object with one items array. The builder methods each
 * append a finished record string and return the object, so calls chain; Text joins the records in
 * call order and leaves them in place, so more can be added afterwards.
 */
#include "support/StageJson.h"

namespace testing_support {
namespace {
// Every record carries all nine keys, with 0 for those its kind does not use.
std::string Rec(const char* kind, int maxBall, int maxPoint, int blockType, int bindCode, int life,
                int itemType, int x, int y) {
  return std::string("{\"objectType\":\"") + kind + "\",\"maxBall\":" + std::to_string(maxBall) +
         ",\"maxPoint\":" + std::to_string(maxPoint) +
         ",\"blockType\":" + std::to_string(blockType) +
         ",\"bindCode\":" + std::to_string(bindCode) + ",\"life\":" + std::to_string(life) +
         ",\"itemType\":" + std::to_string(itemType) + ",\"xPos\":" + std::to_string(x) +
         ",\"yPos\":" + std::to_string(y) + "}";
}
}  // namespace

StageJson& StageJson::Balls(int n) {
  records_.push_back(Rec("MaxBall", n, 0, 0, 0, 0, 0, 0, 0));
  return *this;
}
StageJson& StageJson::Points(int n) {
  records_.push_back(Rec("MaxPoint", 0, n, 0, 0, 0, 0, 0, 0));
  return *this;
}
StageJson& StageJson::Block(int type, int life, int x, int y, int bindCode) {
  records_.push_back(Rec("Block", 0, 0, type, bindCode, life, 0, x, y));
  return *this;
}
StageJson& StageJson::Item(int type, int x, int y, int bindCode) {
  records_.push_back(Rec("Item", 0, 0, 0, bindCode, 0, type, x, y));
  return *this;
}
StageJson& StageJson::Raw(const std::string& record) {
  records_.push_back(record);
  return *this;
}
std::string StageJson::Text() const {
  std::string s = "{\"items\":[";
  // The comma precedes every record but the first, so no records gives an empty array.
  for (size_t i = 0; i < records_.size(); ++i) s += (i ? "," : "") + records_[i];
  return s + "]}";
}

}  // namespace testing_support
