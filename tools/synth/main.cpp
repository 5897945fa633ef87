// volley-synth: writes the game's sounds as 16-bit mono WAV files.
//   volley-synth OUT_DIR   ->  OUT_DIR/SFX/<clip>.wav for every effect,
//                              OUT_DIR/Music/Bgm1.wav and Bgm2.wav
// The build runs it into the build folder's assets ("Sounds/..."); the same program always
// writes the same bytes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "Effects.h"

namespace {

bool Write(const std::filesystem::path& path, const engine::Pcm& pcm) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string bytes = engine::EncodeWav(pcm);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: volley-synth OUT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path root = argv[1];
  std::error_code ec;
  fs::create_directories(root / "SFX", ec);
  fs::create_directories(root / "Music", ec);
  int written = 0;
  for (const synth::Effect& e : synth::Effects()) {
    if (!Write(root / "SFX" / (e.name + ".wav"), e.make().ToPcm(0.85))) {
      std::fprintf(stderr, "volley-synth: cannot write %s\n", e.name.c_str());
      return 1;
    }
    ++written;
  }
  if (!Write(root / "Music" / "Bgm1.wav", synth::MenuMusic().ToPcm(0.8)) ||
      !Write(root / "Music" / "Bgm2.wav", synth::GameMusic().ToPcm(0.8))) {
    std::fprintf(stderr, "volley-synth: cannot write the music\n");
    return 1;
  }
  std::printf("volley-synth: %d effects and 2 music tracks in %s\n", written, root.c_str());
  return 0;
}
