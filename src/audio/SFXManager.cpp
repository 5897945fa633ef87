#include "audio/SFXManager.h"

#include <map>

#include "engine/core/World.h"

namespace audio {
namespace {

// The requests of one world.
struct WorldEffects : engine::WorldExtension {
  std::vector<std::string> played;
  std::map<std::string, float> pitches;
};

WorldEffects* Effects() {
  engine::World* w = engine::World::Current();
  return w ? &w->Ext<WorldEffects>() : nullptr;
}

}  // namespace

void SFXManager::PlayEffect(const std::string& clip, float pitch) {
  WorldEffects* e = Effects();
  if (!e) return;  // no world is playing: nobody could hear it
  e->pitches[clip] = pitch;
  if (e->played.size() < 4096) e->played.push_back(clip);
}

float SFXManager::LastPitch(const std::string& clip) {
  WorldEffects* e = Effects();
  if (!e) return 1.0f;
  auto it = e->pitches.find(clip);
  return it == e->pitches.end() ? 1.0f : it->second;
}

std::vector<std::string> SFXManager::TakePlayed() {
  std::vector<std::string> out;
  if (WorldEffects* e = Effects()) out.swap(e->played);
  return out;
}

}  // namespace audio
