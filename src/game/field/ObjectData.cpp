#include "game/field/ObjectData.h"

namespace game {

bool ReadJson(const util::json& j, ObjectData& d) {
  using util::ReadMember;
  if (!j.is_object() || !ReadMember(j, "objectType", d.objectType)) return false;
  // Only the keys of the record's own kind are read: the others may hold anything (writers
  // put 0 there) and are ignored.
  if (d.objectType == "MaxBall") return ReadMember(j, "maxBall", d.maxBall);
  if (d.objectType == "MaxPoint") return ReadMember(j, "maxPoint", d.maxPoint);
  if (d.objectType == "Block")
    return ReadMember(j, "blockType", d.blockType) && ReadMember(j, "life", d.life) &&
           ReadMember(j, "xPos", d.xPos) && ReadMember(j, "yPos", d.yPos) &&
           ReadMember(j, "bindCode", d.bindCode);
  if (d.objectType == "Item")
    return ReadMember(j, "itemType", d.itemType) && ReadMember(j, "xPos", d.xPos) &&
           ReadMember(j, "yPos", d.yPos) && ReadMember(j, "bindCode", d.bindCode);
  return true;  // a kind the field build ignores: nothing of it is read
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
