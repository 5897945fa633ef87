#include "audio/SFXManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/field/Define.h"
#include "profile/GameData.h"

namespace audio {
namespace {

// Same slack as the engine's timed sequences: summed frame times landing on a wait count.
constexpr double kSlack = 1e-9;

// Seconds given as float (0.05f is 0.0500000007) taken as the decimal they were written
// as, so that frame times summing to 0.05 s count as having waited 0.05 s.
double Seconds(float s) {
  return std::round(static_cast<double>(s) * 1e6) / 1e6;
}

template <class T>
void Append(std::vector<T>& log, T entry) {
  if (log.size() >= SFXManager::kLogLimit) log.erase(log.begin(), log.begin() + log.size() / 2);
  log.push_back(std::move(entry));
}

engine::AudioSource* SourceOn(engine::Node& node) {
  if (auto* s = node.GetComponent<engine::AudioSource>()) return s;
  return node.AddComponent<engine::AudioSource>();
}

}  // namespace

void SFXManager::OnCreate() {
  KestoSingleton<SFXManager>::OnCreate();
  if (GetNode()->IsDestroyed()) return;  // a duplicate
  engine::Node* node = GetNode();
  audioSource.Reset(SourceOn(*node));
  // The editable source sits on the first child (made when the template has none).
  engine::Node* first = node->Child(0);
  if (!first || !first->GetComponent<engine::AudioSource>()) {
    first = node->CreateChild("EditableSource");
    first->SetAsFirstSibling();
  }
  editableAudioSource.Reset(SourceOn(*first));
  SetVolume(profile::GameData::Instance().IsSoundFxOn() ? 1.0f : 0.0f);
  for (auto& [name, clip] : engine::ListClipFolder(kFolder)) audioClips[name] = clip;
  // Code below the game asks the world's audio system for effects by name.
  engine::Handle<SFXManager> self(this);
  engine::Audio(*GetWorld()).SetEffectPlayer([self](const std::string& clip) {
    if (SFXManager* sfx = self.Get()) sfx->PlayEffect(clip);
  });
}

void SFXManager::SetVolume(float value) {
  volume = value;
  if (auto* s = audioSource.Get()) s->SetVolume(value);
  if (auto* s = editableAudioSource.Get()) s->SetVolume(value);
}

void SFXManager::SetPitch(float pitch) {
  if (auto* s = editableAudioSource.Get()) s->SetPitch(pitch);
}

void SFXManager::Record(const std::string& clip, float delay, float duration, bool isEditable,
                        bool isChainable) {
  Request r{clip, delay, duration, isEditable, isChainable, 1.0f};
  if (isEditable)
    if (auto* s = editableAudioSource.Get()) r.pitch = s->Pitch();
  Append(requests_, std::move(r));
}

void SFXManager::PlayEffect(const std::string& name, float delay, float duration, bool isEditable,
                            bool isChainable) {
  auto it = audioClips.find(name);
  if (it == audioClips.end()) {
    Record(name, delay, duration, isEditable, isChainable);
    // Said once per name: a volley would otherwise repeat it a thousand times a frame.
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) ==
        reportedMissing_.end()) {
      reportedMissing_.push_back(name);
      engine::log::Info("No audio clip : " + name);
    }
    return;
  }
  PlayEffect(it->second, delay, duration, isEditable, isChainable);
}

void SFXManager::PlayEffect(const engine::ClipRef& clip, float delay, float duration,
                            bool isEditable, bool isChainable) {
  if (!clip) return;
  Record(clip->Name(), delay, duration, isEditable, isChainable);
  engine::World* w = GetWorld();
  if (!w) return;
  pending_.push_back(
      Pending{clip, Seconds(delay), w->Time().frameCount, duration, isEditable, isChainable});
}

bool SFXManager::InWindow(const engine::AudioClip* clip) const {
  for (const Window& w : windows_)
    if (w.clip == clip) return true;
  return false;
}

void SFXManager::Update() {
  engine::World* w = GetWorld();
  const uint64_t frame = w->Time().frameCount;
  const double dt = w->Time().unscaledDeltaTime;
  // Windows that were opened earlier close first, as an earlier timer runs first.
  std::erase_if(windows_, [&](Window& win) {
    if (frame <= win.setFrame) return false;
    win.remaining -= dt;
    return win.remaining <= kSlack;
  });
  // Requests in the order they were made; a play opens its window at once, so a later
  // request of the same clip in this frame finds it open.
  size_t kept = 0;
  const size_t count = pending_.size();
  for (size_t i = 0; i < count; ++i) {
    Pending& p = pending_[i];
    bool due = false;
    if (frame > p.setFrame) {
      p.remaining -= dt;
      due = p.remaining <= kSlack;
    }
    if (!due) {
      if (kept != i) pending_[kept] = std::move(p);
      ++kept;
      continue;
    }
    if (InWindow(p.clip.get())) continue;  // dropped
    PlayNow(p.clip, p.isEditable);
    if (!p.isChainable) windows_.push_back(Window{p.clip.get(), Seconds(p.duration), frame});
  }
  // Requests made while playing (none today) were appended after `count`.
  pending_.erase(pending_.begin() + static_cast<long>(kept),
                 pending_.begin() + static_cast<long>(count));
}

void SFXManager::PlayNow(const engine::ClipRef& clip, bool isEditable) {
  engine::AudioSource* source = isEditable ? editableAudioSource.Get() : audioSource.Get();
  if (!source) return;
  source->PlayOneShot(clip);
  engine::World* w = GetWorld();
  Append(plays_, Play{clip->Name(), isEditable, source->Pitch(), w ? w->Time().unscaledTime : 0,
                      w ? w->Time().frameCount : 0});
  if (!logPlays) return;
  // The editable source's pitch rises with a combo: it is said with the sound.
  if (isEditable && source->Pitch() != 1.0f) {
    char pitch[32];
    std::snprintf(pitch, sizeof pitch, "%.3f", static_cast<double>(source->Pitch()));
    engine::log::Info("Sound: " + clip->Name() + " at pitch " + pitch);
  } else {
    engine::log::Info("Sound: " + clip->Name());
  }
}

void SFXManager::PlayEffectLoops(const std::string& name, int loops, float interval, float delay) {
  StartSequence(Loops(name, loops, interval, delay));
}

engine::Sequence SFXManager::Loops(std::string name, int loops, float interval, float delay) {
  for (;;) {
    co_await engine::WaitSeconds(Seconds(delay));
    if (auto it = audioClips.find(name); it != audioClips.end()) PlayNow(it->second, false);
    if (loops <= 1) co_return;
    co_await engine::WaitRealSeconds(Seconds(interval));
    --loops;
  }
}

void SFXManager::PlayButtonEffect() {
  auto it = audioClips.find(game::Define::SFX_BUTTON);
  if (it == audioClips.end()) return;
  Record(it->first, 0, 0, false, true);
  PlayNow(it->second, false);
}

std::vector<std::string> SFXManager::TakeRequested() {
  std::vector<std::string> out;
  out.reserve(requests_.size());
  for (Request& r : requests_) out.push_back(std::move(r.clip));
  requests_.clear();
  return out;
}

std::vector<SFXManager::Play> SFXManager::TakePlays() {
  std::vector<Play> out;
  out.swap(plays_);
  return out;
}

float SFXManager::LastRequestPitch(const std::string& clip) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->clip == clip && it->isEditable) return it->pitch;
  return 1.0f;
}

}  // namespace audio
