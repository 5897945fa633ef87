// Sound clips: 16-bit PCM samples by name. A clip read from a WAV file is decoded on first
// use, so a world that never plays a sound (the simulator's trial fields) reads no samples.
// Only 16-bit PCM WAV files with one or two channels are read; anything else decodes to no
// samples and the clip plays as silence.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decoded samples of a clip: interleaved frames of `channels` samples.
struct Pcm {
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;

  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double Seconds() const {
    return sampleRate > 0 ? static_cast<double>(Frames()) / sampleRate : 0.0;
  }
};

/// A named sound.
class AudioClip {
 public:
  /// A clip whose samples are read from a WAV file when first needed.
  AudioClip(std::string name, std::string path);
  /// A clip made in memory.
  AudioClip(std::string name, Pcm pcm);

  const std::string& Name() const { return name_; }
  /// The samples, or nullptr when the file cannot be read as 16-bit PCM WAV.
  const Pcm* Data() const;

 private:
  std::string name_;
  std::string path_;
  mutable bool loaded_ = false;
  mutable std::optional<Pcm> pcm_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

/// Reads a RIFF/WAVE image of 16-bit PCM (also in the extensible format); nothing for any
/// other content, a truncated file or an impossible header.
std::optional<Pcm> DecodeWav(std::string_view bytes);
/// A canonical 16-bit PCM WAV image of the samples.
std::string EncodeWav(const Pcm& pcm);

/// Every ".wav" file of a folder of the assets (e.g. "Sounds/SFX"), by file name without
/// the extension. Names are case-sensitive; a missing folder gives an empty map.
std::map<std::string, ClipRef> ListClipFolder(std::string_view folder);

}  // namespace engine
