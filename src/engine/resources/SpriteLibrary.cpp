#include "engine/resources/SpriteLibrary.h"

#include <map>
#include <optional>

namespace engine {
namespace {

struct Entry {
  SpriteLibrary::Painter painter;
  std::optional<PixelImage> image;
};

std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> e;
  return e;
}
uint64_t g_version = 1;

}  // namespace

void SpriteLibrary::Register(const std::string& name, Painter painter) {
  Entries()[name] = Entry{std::move(painter), std::nullopt};
  ++g_version;
}

bool SpriteLibrary::Has(const std::string& name) {
  return Entries().count(name) > 0;
}

const PixelImage* SpriteLibrary::Get(const std::string& name) {
  auto it = Entries().find(name);
  if (it == Entries().end()) return nullptr;
  if (!it->second.image) it->second.image = it->second.painter();
  return &*it->second.image;
}

uint64_t SpriteLibrary::Version() {
  return g_version;
}

}  // namespace engine
