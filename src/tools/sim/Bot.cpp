#include "tools/sim/Bot.h"

#include <algorithm>

#include "app/MenuScript.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/field/BallManager.h"
#include "game/field/BlockManager.h"
#include "game/field/ClearScript.h"
#include "game/field/GameController.h"
#include "game/items/ParticleManager.h"
#include "game/skills/SkillManager.h"
#include "game/ui/UIManager.h"
#include "profile/GameData.h"
#include "tools/sim/PlaySession.h"

namespace tools {

using game::Phase;

bool CandidateScore::BetterThan(const CandidateScore& o) const {
  if (won != o.won) return won;
  if (lost != o.lost) return !lost;
  if (destroyed != o.destroyed) return destroyed > o.destroyed;
  return lowestRow > o.lowestRow;
}

std::vector<float> Bot::EvenAngles(int count) {
  std::vector<float> angles;
  if (count <= 0) return angles;
  for (int i = 0; i < count; ++i) {
    // Tenths of a degree, as the aim is rounded.
    float a = 5.0f + 170.0f * static_cast<float>(i + 1) / static_cast<float>(count + 1);
    angles.push_back(game::GameController::RoundAngle(a));
  }
  return angles;
}

namespace {

// The play state of the profile that a volley changes and the snapshot does not carry.
struct StageState {
  int nowStage = 0, maxStage = 0, nowPoint = 0, maxPoint = 0, destroyed = 0;
  bool lastChance = false;
  static StageState Of(const profile::GameData& gd) {
    return {gd.NowStage, gd.MaxStage, gd.NowPoint, gd.MaxPoint, gd.DestroyedBlock, gd.LastChance};
  }
  void ApplyTo(profile::GameData& gd) const {
    gd.NowStage = nowStage;
    gd.MaxStage = maxStage;
    gd.NowPoint = nowPoint;
    gd.MaxPoint = maxPoint;
    gd.DestroyedBlock = destroyed;
    gd.LastChance = lastChance;
  }
};

int LowestRow() {
  int lowest = 99;
  if (game::BlockManager* bm = game::BlockManager::instance())
    for (int i = 0; i < bm->ChildCount(); ++i)
      if (game::BlockScript* b = bm->GetChildScript(i); b && b->GetIsAlive() && !b->IsUnbreakable())
        lowest = std::min(lowest, b->yPos);
  return lowest;
}

}  // namespace

// The copy world and what its field looked like at the stage's first turn, before any
// candidate was played there: the state a fresh world would have when the candidate starts,
// put back before each one. The snapshot restores blocks, items, balls, counts, score and
// gauge; this restores the rest that a volley changes and the next one would feel.
struct Bot::CopyWorld {
  PlaySession session;
  // The turn controller's volley state.
  bool useFocusTime = false, isFocusTime = false, useTimeScale = true, isRewind = false;
  float lastTimeScale = 1, waitTime = 8, timeScale = 1, lastGuideTime = 1, guideTime = 1;
  float lastGuideAngle = 0;
  bool particleOn = true, shockSparkOn = false;
  // The ball container's launch state.
  game::BallType ballType = game::BallType::Normal;
  float spawnAngle = 90;
  engine::Vec3 curSpawnPos, nxtSpawnPos;
  // The red/green light keeps its own pace.
  bool useRedLight = false, isGreenLight = true;
  float lightToggleTime = 0;
  // The interface's bars and the gauge it shows.
  game::UIType uiType = game::UIType::Skill;
  bool skillBarOn = true, gameBarOn = true;
  float shownGauge = 0;
  float engineTimeScale = 1;

  void Capture();
  void Restore();
};

namespace {

engine::Node* ShockSpark(game::GameController& gc) {
  engine::Node* p = gc.ballParticle.Get();
  return p ? p->Find("Particle_ShockBall") : nullptr;
}

void DestroyChildren(engine::Node& n) {
  while (n.ChildCount() > 0) n.Child(n.ChildCount() - 1)->DestroyImmediate();
}

}  // namespace

void Bot::CopyWorld::Capture() {
  engine::World::Scope scope(session.World());
  if (game::GameController* gc = session.Controller()) {
    useFocusTime = gc->useFocusTime;
    isFocusTime = gc->isFocusTime;
    useTimeScale = gc->useTimeScale;
    isRewind = gc->isRewind;
    lastTimeScale = gc->lastTimeScale;
    waitTime = gc->waitTime;
    timeScale = gc->timeScale;
    lastGuideTime = gc->lastGuideTime;
    guideTime = gc->guideTime;
    lastGuideAngle = gc->lastGuideAngle;
    if (engine::Node* p = gc->ballParticle.Get()) particleOn = p->ActiveSelf();
    if (engine::Node* spark = ShockSpark(*gc)) shockSparkOn = spark->ActiveSelf();
  }
  if (game::BallManager* bm = session.Balls()) {
    ballType = bm->ballType;
    spawnAngle = bm->spawnAngle;
    curSpawnPos = bm->curSpawnPos;
    nxtSpawnPos = bm->nxtSpawnPos;
  }
  if (game::BlockManager* blocks = session.Blocks()) {
    useRedLight = blocks->useRedLight;
    isGreenLight = blocks->isGreenLight;
    lightToggleTime = blocks->lightToggleTime;
  }
  if (game::UIManager* ui = game::UIManager::instance()) {
    uiType = ui->uiType;
    if (engine::Node* bar = ui->SkillUI.Get()) skillBarOn = bar->ActiveSelf();
    if (engine::Node* bar = ui->GameUI.Get()) gameBarOn = bar->ActiveSelf();
    shownGauge = ui->specialGauge;
  }
  engineTimeScale = session.World().Time().timeScale;
}

void Bot::CopyWorld::Restore() {
  engine::World::Scope scope(session.World());
  // What the last candidate left flying: effects, and the stage's end.
  for (int order : {game::ParticleManager::FIELD, game::ParticleManager::OVERLAY})
    if (game::ParticleManager* layer = game::ParticleManager::Layer(order))
      DestroyChildren(*layer->GetNode());
  if (game::ClearScript* cs = game::ClearScript::instance()) cs->Reset();
  if (game::GameController* gc = session.Controller()) {
    gc->useFocusTime = useFocusTime;
    gc->isFocusTime = isFocusTime;
    gc->useTimeScale = useTimeScale;
    gc->isRewind = isRewind;
    gc->lastTimeScale = lastTimeScale;
    gc->waitTime = waitTime;
    gc->timeScale = timeScale;
    gc->lastGuideTime = lastGuideTime;
    gc->guideTime = guideTime;
    gc->lastGuideAngle = lastGuideAngle;
    if (engine::Node* p = gc->ballParticle.Get()) p->SetActive(particleOn);
    if (engine::Node* spark = ShockSpark(*gc)) spark->SetActive(shockSparkOn);
  }
  if (game::BallManager* bm = session.Balls()) {
    bm->StopSequence(bm->spawnSequence);
    bm->ballType = ballType;
    bm->spawnAngle = spawnAngle;
    bm->curSpawnPos = curSpawnPos;
    bm->nxtSpawnPos = nxtSpawnPos;
  }
  if (game::BlockManager* blocks = session.Blocks()) {
    blocks->useRedLight = useRedLight;
    blocks->isGreenLight = isGreenLight;
    blocks->lightToggleTime = lightToggleTime;
    blocks->lightBlock.Reset();
    blocks->lightBlockSprite.Reset();
  }
  if (game::UIManager* ui = game::UIManager::instance()) {
    ui->uiType = uiType;
    if (engine::Node* bar = ui->SkillUI.Get()) bar->SetActive(skillBarOn);
    if (engine::Node* bar = ui->GameUI.Get()) bar->SetActive(gameBarOn);
    ui->specialGauge = shownGauge;
  }
  session.World().SetTimeScale(engineTimeScale);
  // A won candidate recorded its stars: the copy's profile starts empty again.
  session.Store().DeleteAll();
  profile::GameData& gd = profile::GameData::Instance();
  gd.ResetStage();
  gd.LastEarnedBonus = 0;
  gd.LastEarnedCoin = 0;
}

Bot::Bot(std::string stageText, int stageNumber, std::vector<float> candidates, Copies copies)
    : stageText_(std::move(stageText)),
      stageNumber_(stageNumber),
      candidates_(std::move(candidates)),
      copies_(copies) {}

Bot::~Bot() = default;

Bot::CopyWorld& Bot::Copy(PlaySession& session) {
  if (copy_ && copies_ == Copies::Reused) {
    copy_->Restore();
  } else {
    copy_.reset();
    copy_ = std::make_unique<CopyWorld>();
    // The copy is a world of its own: nothing it does reaches the session's.
    app::MenuScript::Overrides(copy_->session.World()) =
        app::MenuScript::Overrides(session.World());
    // Nobody looks at the reused copy: it goes without particle effects, which decide
    // nothing (the fresh copies, the reference it is checked against, keep them).
    if (copies_ == Copies::Reused) copy_->session.World().ShowEffects(false);
    copy_->session.OpenStageText(stageText_, stageNumber_);
    copy_->session.RunUntilPhase(Phase::WaitForShoot, 60 * 30);
    copy_->Capture();
  }
  return *copy_;
}

CandidateScore Bot::Try(PlaySession& session, float angle) {
  CandidateScore score;
  score.angle = angle;
  game::GameController* gc = session.Controller();
  if (!gc) return score;
  StageState state;
  {
    // The field as it stands, in the snapshot the turn controller takes when it fires.
    engine::World::Scope inSession(session.World());
    gc->SaveRewindField();
    state = StageState::Of(profile::GameData::Instance());
  }
  PlaySession& copy = Copy(session).session;
  game::GameController* cgc = copy.Controller();
  if (!cgc) return score;
  engine::World::Scope inCopy(copy.World());
  cgc->rewindField = gc->rewindField;
  cgc->LoadRewindField();
  state.ApplyTo(profile::GameData::Instance());
  cgc->SetPhase(Phase::WaitForShoot);
  copy.World().Rng() = session.World().Rng();  // the copy draws what the field would draw
  if (!copy.Fire(angle)) {
    score.lost = true;  // not a volley at all: never chosen over one that is
    return score;
  }
  copy.RunUntilSettled();
  Phase p = copy.CurrentPhase();
  score.won = p == Phase::Win;
  score.lost = p == Phase::Lose || p == Phase::Revive;
  score.destroyed = profile::GameData::Instance().DestroyedBlock - state.destroyed;
  score.lowestRow = LowestRow();
  return score;
}

CandidateScore Bot::Choose(PlaySession& session) {
  CandidateScore best;
  bool any = false;
  for (float a : candidates_) {
    CandidateScore s = Try(session, a);
    if (!any || s.BetterThan(best)) {
      best = s;
      any = true;
    }
  }
  return best;
}

}  // namespace tools
