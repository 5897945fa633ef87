#include "audio/SFXManager.h"

namespace audio {
namespace {
std::vector<std::string>& Played() {
  static std::vector<std::string> p;
  return p;
}
}  // namespace

void SFXManager::PlayEffect(const std::string& clip, float) {
  auto& p = Played();
  if (p.size() < 4096) p.push_back(clip);
}

std::vector<std::string> SFXManager::TakePlayed() {
  std::vector<std::string> out;
  out.swap(Played());
  return out;
}

}  // namespace audio
