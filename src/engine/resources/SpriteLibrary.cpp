#include "engine/resources/SpriteLibrary.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct Entry {
  SpriteLibrary::Painter painter;
  std::optional<PixelImage> image;
};

// The art is the same for every world: one table for the program, filled at start-up and
// painted on first use, under a lock so that worlds on several threads may draw from it.
struct Library {
  std::mutex lock;
  std::map<std::string, Entry> entries;
  std::atomic<uint64_t> version{1};
};

Library& L() {
  static Library l;
  return l;
}

}  // namespace

void SpriteLibrary::Register(const std::string& name, Painter painter) {
  Library& l = L();
  std::lock_guard<std::mutex> guard(l.lock);
  l.entries[name] = Entry{std::move(painter), std::nullopt};
  ++l.version;
}

bool SpriteLibrary::Has(const std::string& name) {
  Library& l = L();
  std::lock_guard<std::mutex> guard(l.lock);
  return l.entries.count(name) > 0;
}

const PixelImage* SpriteLibrary::Get(const std::string& name) {
  Library& l = L();
  std::lock_guard<std::mutex> guard(l.lock);
  auto it = l.entries.find(name);
  if (it == l.entries.end()) return nullptr;
  if (!it->second.image) it->second.image = it->second.painter();
  return &*it->second.image;
}

uint64_t SpriteLibrary::Version() {
  return L().version.load();
}

}  // namespace engine
