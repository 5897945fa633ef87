/*
 * Reads and writes 16-bit PCM WAV data and lists the sounds of a folder as clips. Listing only
 * records names and paths; a clip's file is read and decoded at the first call of Data, and the
 * result is kept. Failures come back as an empty optional, a null pointer or a shorter map.
 */
#include "engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/resources/Resources.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uintmax_t kMaxFileBytes = 64u << 20;  // no sound of the game comes near this

// Put together byte by byte, so the result depends neither on the host's byte order nor on
// alignment.
uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  // With the error code, a missing file ends here as an empty result and not as an exception.
  if (ec || size > kMaxFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

AudioClip::AudioClip(std::string name, std::string path)
    : name_(std::move(name)), path_(std::move(path)) {}

AudioClip::AudioClip(std::string name, Pcm pcm)
    : name_(std::move(name)), loaded_(true), pcm_(std::move(pcm)) {}

const Pcm* AudioClip::Data() const {
  if (!loaded_) {
    // Set before reading, so a file that fails is not tried again and later calls return null at
    // once.
    loaded_ = true;
    if (auto bytes = ReadFile(path_)) pcm_ = DecodeWav(*bytes);
  }
  return pcm_ ? &*pcm_ : nullptr;
}

// Walks the chunks after the 12-byte header, skipping unknown ones, and returns at the first data
// chunk. The format chunk must come before it, since the frame size depends on the channel count.
std::optional<Pcm> DecodeWav(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return std::nullopt;
  bool haveFormat = false;
  uint16_t channels = 0, bits = 0;
  uint32_t rate = 0;
  size_t pos = 12;
  while (pos + 8 <= n) {
    const uint32_t size = Le32(p + pos + 4);
    const unsigned char* body = p + pos + 8;
    const size_t available = n - pos - 8;
    if (std::memcmp(p + pos, "fmt ", 4) == 0) {
      if (size < 16 || size > available) return std::nullopt;
      uint16_t tag = Le16(body);
      channels = Le16(body + 2);
      rate = Le32(body + 4);
      bits = Le16(body + 14);
      if (tag == kFormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40) return std::nullopt;
        tag = Le16(body + 24);
      }
      if (tag != kFormatPcm || bits != 16 || channels < 1 || channels > 2 || rate < 1000 ||
          rate > 384000)
        return std::nullopt;
      haveFormat = true;
    } else if (std::memcmp(p + pos, "data", 4) == 0) {
      if (!haveFormat) return std::nullopt;
      // A writer that never came back to fill in the size leaves it too large: take the rest.
      const size_t take = std::min<size_t>(size, available);
      const size_t frameBytes = size_t(2) * channels;
      Pcm pcm;
      pcm.sampleRate = static_cast<int>(rate);
      pcm.channels = channels;
      // The division drops an incomplete last frame: 10 bytes of stereo at 4 bytes a frame give 2
      // frames, so 4 samples.
      pcm.samples.resize(take / frameBytes * channels);
      for (size_t i = 0; i < pcm.samples.size(); ++i)
        pcm.samples[i] = static_cast<int16_t>(Le16(body + 2 * i));
      return pcm;
    }
    // Chunks are padded to an even size.
    const size_t next = pos + 8 + static_cast<size_t>(size) + (size & 1);
    // A 5-byte chunk moves the position by 8 + 5 + 1 = 14. The first test catches a sum that
    // wrapped round where size_t has 32 bits.
    if (next <= pos || next > n) break;
    pos = next;
  }
  return std::nullopt;
}

std::string EncodeWav(const Pcm& pcm) {
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  const uint16_t channels = static_cast<uint16_t>(pcm.channels);
  const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // This size leaves out the first 8 bytes of the file, so the 44-byte header counts as 36.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, kFormatPcm);
  Put16(out, channels);
  Put32(out, rate);
  // Bytes per second: 44100 Hz in stereo gives 176400.
  Put32(out, rate * channels * 2);
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (int16_t s : pcm.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

std::map<std::string, ClipRef> ListClipFolder(std::string_view folder) {
  std::map<std::string, ClipRef> clips;
  // Refuses two dots in a row anywhere in the name, so a folder called "a..b" also gives an empty
  // map.
  if (folder.find("..") != std::string_view::npos) return clips;
  std::error_code ec;
  const fs::path dir = fs::path(Resources::Root()) / std::string(folder);
  // A folder that cannot be opened gives an empty map, and an error on the way ends the listing
  // with the clips found so far. Subfolders are not entered.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".wav" || !it->is_regular_file(ec)) continue;
    std::string name = p.stem().string();
    clips.emplace(name, std::make_shared<AudioClip>(name, p.string()));
  }
  return clips;
}

}  // namespace engine
