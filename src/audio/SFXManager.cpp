#include "audio/SFXManager.h"

#include <map>

namespace audio {
namespace {
std::vector<std::string>& Played() {
  static std::vector<std::string> p;
  return p;
}
std::map<std::string, float>& Pitches() {
  static std::map<std::string, float> p;
  return p;
}
}  // namespace

void SFXManager::PlayEffect(const std::string& clip, float pitch) {
  Pitches()[clip] = pitch;
  auto& p = Played();
  if (p.size() < 4096) p.push_back(clip);
}

float SFXManager::LastPitch(const std::string& clip) {
  auto it = Pitches().find(clip);
  return it == Pitches().end() ? 1.0f : it->second;
}

std::vector<std::string> SFXManager::TakePlayed() {
  std::vector<std::string> out;
  out.swap(Played());
  return out;
}

}  // namespace audio
