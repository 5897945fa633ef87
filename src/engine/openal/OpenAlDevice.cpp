/*
 * Plays clips on a fixed pool of OpenAL sources and gives callers voice numbers in place of the
 * sources. Starting a clip uploads its samples to a buffer once, picks a slot and ties a new
 * number to it; later calls look that number up and find nothing once the slot has moved on.
 * Update has to be called regularly, since it notices finished sounds and frees their slots.
 * Opening takes the device, then the context, then the sources, and the destructor releases them
 * in reverse.
 */
#include "engine/openal/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

namespace engine {
namespace {

// Voices mixed at once; a start beyond this takes over the oldest voice that does not loop.
constexpr int kMaxVoices = 48;

// Owns the device and context it is given. A slot is free while its voice is 0.
class OpenAlDevice : public AudioDevice {
 public:
  OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    Current();
    for (int i = 0; i < kMaxVoices; ++i) {
      ALuint s = 0;
      alGenSources(1, &s);
      // The device may grant fewer sources than asked for. The pool is then what was obtained so
      // far, and Usable reports an empty one.
      if (alGetError() != AL_NO_ERROR) break;
      Slot slot;
      slot.source = s;
      slots_.push_back(std::move(slot));
    }
  }

  ~OpenAlDevice() override {
    Current();
    for (Slot& s : slots_) {
      alSourceStop(s.source);
      // OpenAL refuses to delete a buffer that a source still holds, so each source lets go before
      // the buffers are deleted below.
      alSourcei(s.source, AL_BUFFER, 0);
      alDeleteSources(1, &s.source);
    }
    for (auto& [clip, b] : buffers_) alDeleteBuffers(1, &b.buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool Usable() const { return !slots_.empty(); }

  Voice Start(const ClipRef& clip, const VoiceSettings& settings) override {
    if (!clip) return 0;
    Current();
    const ALuint buffer = BufferOf(clip);
    if (!buffer) return 0;
    Slot* slot = FreeSlot();
    if (!slot) return 0;
    // The slot may come from a voice that is still playing, and OpenAL rejects a new buffer on a
    // playing or paused source.
    alSourceStop(slot->source);
    alSourcei(slot->source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(slot->source, AL_GAIN, ClampVolume(settings.volume));
    alSourcef(slot->source, AL_PITCH, ClampPitch(settings.pitch));
    alSourcei(slot->source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    // Placed exactly at the listener, so mono clips are neither panned nor weakened by distance.
    alSourcei(slot->source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(slot->source, AL_POSITION, 0, 0, 0);
    alSourcePlay(slot->source);
    if (alGetError() != AL_NO_ERROR) {
      slot->voice = 0;
      return 0;
    }
    // A reused slot gets a new number too, which makes the handle of the voice it replaced stale.
    slot->voice = next_++;
    slot->loop = settings.loop;
    slot->paused = false;
    slot->clip = clip;
    return slot->voice;
  }

  void SetVolume(Voice voice, float volume) override {
    if (Slot* s = Find(voice)) {
      Current();
      alSourcef(s->source, AL_GAIN, ClampVolume(volume));
    }
  }
  void SetPitch(Voice voice, float pitch) override {
    if (Slot* s = Find(voice)) {
      Current();
      alSourcef(s->source, AL_PITCH, ClampPitch(pitch));
    }
  }
  void SetPaused(Voice voice, bool paused) override {
    Slot* s = Find(voice);
    // Repeated requests stop here, because alSourcePlay on a source that is already playing would
    // restart it from the beginning.
    if (!s || s->paused == paused) return;
    Current();
    if (paused)
      alSourcePause(s->source);
    else
      alSourcePlay(s->source);
    s->paused = paused;
  }
  void Stop(Voice voice) override {
    if (Slot* s = Find(voice)) {
      Current();
      alSourceStop(s->source);
      s->voice = 0;
      s->clip.reset();
    }
  }
  // A sound that ran out still counts as alive until the next Update clears its slot.
  bool IsAlive(Voice voice) const override {
    if (!voice) return false;
    for (const Slot& s : slots_)
      if (s.voice == voice) return true;
    return false;
  }

  void Update(double) override {
    Current();
    for (Slot& s : slots_) {
      if (!s.voice || s.paused) continue;
      ALint state = AL_STOPPED;
      alGetSourcei(s.source, AL_SOURCE_STATE, &state);
      if (state == AL_STOPPED) {
        s.voice = 0;
        s.clip.reset();
      }
    }
    alGetError();  // nothing to report to anyone: a failed call left the voice silent
  }

  const char* Name() const override { return "OpenAL Soft"; }

 private:
  struct Slot {
    ALuint source = 0;
    Voice voice = 0;
    bool loop = false;
    bool paused = false;
    ClipRef clip;
  };
  struct Buffer {
    ALuint buffer = 0;
    ClipRef clip;  ///< kept alive as long as its buffer
  };

  void Current() const {
    // OpenAL calls act on whichever context is current, so every method that touches a source
    // selects its own first.
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  Slot* Find(Voice voice) {
    if (!voice) return nullptr;
    for (Slot& s : slots_)
      if (s.voice == voice) return &s;
    return nullptr;
  }

  Slot* FreeSlot() {
    for (Slot& s : slots_)
      if (!s.voice) return &s;
    // All busy: reuse the oldest voice that does not loop (the first started of them).
    Slot* oldest = nullptr;
    // Numbers only grow, so the smallest is the earliest start: with 7 looping, 9 and 12, voice 9
    // is taken. If every voice loops the result is null and Start returns 0.
    for (Slot& s : slots_)
      if (!s.loop && (!oldest || s.voice < oldest->voice)) oldest = &s;
    return oldest;
  }

  ALuint BufferOf(const ClipRef& clip) {
    // The key is the clip's address. The reference stored beside the buffer stops that address
    // from passing to another clip.
    if (auto it = buffers_.find(clip.get()); it != buffers_.end()) return it->second.buffer;
    const Pcm* pcm = clip->Data();
    if (!pcm || pcm->samples.empty()) return 0;
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes, two for each 16-bit sample, so 1000 samples give 2000.
    alBufferData(b, pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm->samples.data(),
                 static_cast<ALsizei>(pcm->samples.size() * 2), pcm->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      alDeleteBuffers(1, &b);
      return 0;
    }
    buffers_.emplace(clip.get(), Buffer{b, clip});
    return b;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<Slot> slots_;
  std::unordered_map<const AudioClip*, Buffer> buffers_;
  Voice next_ = 1;
};

}  // namespace

std::shared_ptr<AudioDevice> OpenOpenAlDevice(std::string* why) {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    if (why) *why = "no sound output device could be opened";
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    if (why) *why = "the sound output device refused a context";
    return nullptr;
  }
  auto out = std::make_shared<OpenAlDevice>(device, context);
  // Returning null here drops the only reference, and the destructor then closes the context and
  // device.
  if (!out->Usable()) {
    if (why) *why = "the sound output device has no voices";
    return nullptr;
  }
  return out;
}

}  // namespace engine
