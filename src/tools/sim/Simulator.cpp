#include "tools/sim/Simulator.h"

#include <cstdlib>
#include <sstream>

#include "app/MenuScript.h"
#include "game/field/GameController.h"
#include "game/ui/UIManager.h"
#include "tools/sim/FieldDump.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

bool ParseAims(const std::string& text, std::vector<float>& aims) {
  if (text.empty() || text.back() == ',') return false;
  std::stringstream ss(text);
  std::string part;
  while (std::getline(ss, part, ',')) {
    if (part.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(part.c_str(), &end);
    if (!end || *end != '\0') return false;
    aims.push_back(v);
  }
  return true;
}

SimResult RunSimulation(const SimOptions& options, std::ostream& out) {
  SimResult result;
  PlaySession session(options.seed);

  // Popups that would wait for the player are answered here.
  auto& answers = app::MenuScript::Overrides();
  answers = {};
  bool reviveOffered = false;
  answers.revive = [&] { reviveOffered = true; };
  answers.result = [](bool) {};
  answers.startBonus = [] {};
  answers.lastChance = [](bool, bool) {};

  session.OpenStageText(options.stageText, 1);
  auto finish = [&](Phase p) {
    result.phase = game::PhaseName(p);
    result.won = p == Phase::Win;
    result.lost = p == Phase::Lose;
  };

  size_t next = 0;
  // The field of a fresh stage settles before the first aim.
  if (!session.RunUntilSettled(options.maxFramesPerVolley)) {
    result.stuck = true;
    finish(session.CurrentPhase());
    return result;
  }
  while (true) {
    Phase p = session.CurrentPhase();
    if (p == Phase::Win || p == Phase::Lose) break;
    if (p == Phase::Revive) {
      if (options.revive == "decline") {
        reviveOffered = false;
        session.Controller()->EndMove(false);
        if (options.dump) out << DumpField(session) << "\n";
        break;
      }
      if (options.revive != "accept") break;
      // Accepted: play goes on from the player's turn.
      reviveOffered = false;
      session.Controller()->SetPhase(Phase::WaitForShoot);
      if (auto* ui = game::UIManager::instance()) ui->EnableSkillUI();
      continue;
    }
    if (next >= options.aims.size()) break;
    session.Fire(options.aims[next++]);
    ++result.volleys;
    // Wait for the volley to leave the aiming phases, then for the field to settle.
    session.Runner().RunUntil(
        [&] {
          return !IsSettledPhase(session.CurrentPhase()) || session.CurrentPhase() == Phase::Win ||
                 session.CurrentPhase() == Phase::Lose;
        },
        4);
    if (!session.RunUntilSettled(options.maxFramesPerVolley)) {
      result.stuck = true;
      break;
    }
    if (options.dump) out << DumpField(session) << "\n";
  }
  finish(session.CurrentPhase());
  answers = {};
  return result;
}

}  // namespace tools
