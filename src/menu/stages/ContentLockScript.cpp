/*
 * Switches a node off at creation when its tutorial flag differs from the profile's.
 */
#include "menu/stages/ContentLockScript.h"

#include "engine/core/Node.h"
#include "profile/GameData.h"

namespace menu {

void ContentLockScript::OnCreate() {
  if (arriveAtTutorial != profile::GameData::Instance().IsTutorial()) GetNode()->SetActive(false);
}

}  // namespace menu
