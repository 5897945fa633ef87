#include "game/field/ObjectData.h"

namespace game {

bool ReadJson(const util::json& j, ObjectData& d) {
  using util::ReadMember;
  if (!j.is_object()) return false;
  return ReadMember(j, "objectType", d.objectType) && ReadMember(j, "maxBall", d.maxBall) &&
         ReadMember(j, "maxPoint", d.maxPoint) && ReadMember(j, "blockType", d.blockType) &&
         ReadMember(j, "bindCode", d.bindCode) && ReadMember(j, "life", d.life) &&
         ReadMember(j, "itemType", d.itemType) && ReadMember(j, "xPos", d.xPos) &&
         ReadMember(j, "yPos", d.yPos);
}

void WriteJson(util::json& j, const ObjectData& d) {
  // Members in declaration order, as the stage files are written.
  j = util::json::object();
  j["objectType"] = d.objectType;
  j["maxBall"] = d.maxBall;
  j["maxPoint"] = d.maxPoint;
  j["blockType"] = d.blockType;
  j["bindCode"] = d.bindCode;
  j["life"] = d.life;
  j["itemType"] = d.itemType;
  j["xPos"] = d.xPos;
  j["yPos"] = d.yPos;
}

}  // namespace game
