// WAV images: what the synthesiser writes reads back sample for sample; the extensible
// header and odd chunks are read; anything that is not 16-bit PCM, or is cut short or lies
// about its sizes, reads as nothing or as what is really there, never past the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// The values climb by 97 from -20000, so a swapped, lost or shifted sample shows up in a
// comparison. At i = 544 the sum reaches 32768 and the cast wraps it to -32768, so the 600-sample
// stereo ramp covers both ends of the 16-bit range.
Pcm Ramp(int channels, int frames) {
  Pcm p;
  p.sampleRate = 22050;
  p.channels = channels;
  for (int i = 0; i < frames * channels; ++i)
    p.samples.push_back(static_cast<int16_t>(i * 97 - 20000));
  return p;
}

// Overwrites four bytes in place, lowest byte first as RIFF stores them: 40 becomes 28 00 00 00.
// The string must already reach at + 4, since nothing here grows it.
void Put32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

TEST(WavTest, WhatIsWrittenReadsBack) {
  for (int channels : {1, 2}) {
    const Pcm in = Ramp(channels, 300);
    const std::string bytes = EncodeWav(in);
    // 44 is the RIFF header (12), the fmt chunk (8 + 16) and the data chunk's header (8); the byte
    // offsets patched in the tests below rely on this layout.
    EXPECT_EQ(bytes.size(), 44 + in.samples.size() * 2);
    auto out = DecodeWav(bytes);
    ASSERT_TRUE(out) << channels;
    EXPECT_EQ(out->sampleRate, 22050);
    EXPECT_EQ(out->channels, channels);
    EXPECT_EQ(out->samples, in.samples);
    // Frames count once for all channels, so 600 stereo samples are still 300 frames.
    EXPECT_EQ(out->Frames(), 300u);
    EXPECT_NEAR(out->Seconds(), 300.0 / 22050, 1e-12);
  }
}

TEST(WavTest, ExtensibleHeaderAndUnknownChunksAreRead) {
  const Pcm in = Ramp(1, 10);
  std::string plain = EncodeWav(in);
  // fmt chunk of 40 bytes in the extensible format, sub-format PCM, and an odd-sized chunk
  // before the data.
  std::string fmt = plain.substr(12, 8 + 16);
  // The chunk's size field follows its four-letter name; 40 is the plain 16 bytes plus the 8 and
  // 16 appended below.
  Put32(fmt, 4, 40);
  fmt[8] = static_cast<char>(0xFE);
  fmt[9] = static_cast<char>(0xFF);
  // The explicit lengths matter: built from the bare literal, the string would end at its first
  // zero byte.
  fmt += std::string("\x16\x00\x10\x00\x04\x00\x00\x00", 8);  // cbSize, valid bits, mask
  fmt += std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71", 16);
  // The chunk declares 3 bytes but takes up 4, as RIFF pads chunks to an even length. A reader
  // that steps over only 3 would look for the data chunk one byte early.
  std::string odd = std::string("LIST") + std::string("\x03\x00\x00\x00", 4) + "abc" + '\0';
  std::string bytes = plain.substr(0, 12) + fmt + odd + plain.substr(36);
  // The RIFF size leaves out its own first 8 bytes, and has to be set again after the insertions.
  Put32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
  auto out = DecodeWav(bytes);
  ASSERT_TRUE(out);
  EXPECT_EQ(out->samples, in.samples);
}

TEST(WavTest, BadImagesReadAsNothingOrWhatIsThere) {
  const std::string good = EncodeWav(Ramp(1, 50));
  struct Case {
    const char* name;
    std::string bytes;
    bool reads;
    size_t samples;
  };
  std::string eightBit = good;
  // Changing the low byte is enough here and in the next two cases, as the high byte of these
  // small little-endian fields is already 0.
  eightBit[34] = 8;
  std::string floats = good;
  floats[20] = 3;
  std::string sixChannels = good;
  sixChannels[22] = 6;
  std::string noRate = good;
  Put32(noRate, 24, 0);
  std::string hugeData = good;
  Put32(hugeData, 40, 0xFFFFFFFFu);  // a writer that never filled the size in
  std::string hugeFmt = good;
  Put32(hugeFmt, 16, 0x7FFFFFFFu);
  std::string dataFirst = good.substr(0, 12) + good.substr(36) + good.substr(12, 24);
  // The image is 144 bytes. Cut by 31 it keeps 113, of which 69 are data: 34 whole samples, and
  // the odd byte is dropped.
  const Case cases[] = {
      {"empty", "", false, 0},
      {"not RIFF", "RIFX" + good.substr(4), false, 0},
      {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), false, 0},
      {"header only", good.substr(0, 12), false, 0},
      {"8-bit", eightBit, false, 0},
      {"float", floats, false, 0},
      {"six channels", sixChannels, false, 0},
      {"no sample rate", noRate, false, 0},
      {"format larger than the file", hugeFmt, false, 0},
      {"data before format", dataFirst, false, 0},
      {"data cut short", good.substr(0, good.size() - 31), true, 34},
      {"data size past the end", hugeData, true, 50},
  };
  for (const Case& c : cases) {
    auto out = DecodeWav(c.bytes);
    EXPECT_EQ(out.has_value(), c.reads) << c.name;
    if (out) {
      EXPECT_EQ(out->samples.size(), c.samples) << c.name;
    }
  }
}

TEST(WavTest, FolderListsItsWaveFilesByNameAndDecodesOnUse) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path root = fs::temp_directory_path() / ("volley-wav-" + std::to_string(::getpid()));
  fs::create_directories(root / "Sounds" / "SFX");
  // The temporary stream closes at the end of the statement, so each file is complete before the
  // folder is listed.
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(root / "Sounds" / "SFX" / name, std::ios::binary) << bytes;
  };
  write("Hit.wav", EncodeWav(Ramp(1, 8)));
  write("hit.wav", EncodeWav(Ramp(1, 4)));  // names are case-sensitive
  write("Broken.wav", "RIFF....WAVEjunk");
  write("Notes.txt", "not a sound");
  const std::string before = Resources::Root();
  Resources::SetRoot(root.string());
  auto clips = ListClipFolder("Sounds/SFX");
  EXPECT_TRUE(ListClipFolder("Sounds/Nothing").empty());
  EXPECT_TRUE(ListClipFolder("../etc").empty());
  // The root is shared by the whole process, so it goes back before any ASSERT can leave the test.
  // The clips are first decoded after this, so they must not depend on the root at that time.
  Resources::SetRoot(before);
  ASSERT_EQ(clips.size(), 3u);
  ASSERT_TRUE(clips.count("Hit") && clips.count("hit") && clips.count("Broken"));
  EXPECT_EQ(clips["Hit"]->Name(), "Hit");
  ASSERT_TRUE(clips["Hit"]->Data());
  EXPECT_EQ(clips["Hit"]->Data()->samples.size(), 8u);
  EXPECT_EQ(clips["hit"]->Data()->samples.size(), 4u);
  // A file that does not decode is still listed; the failure shows only as null data.
  EXPECT_EQ(clips["Broken"]->Data(), nullptr);
  fs::remove_all(root);
}

}  // namespace
}  // namespace engine
