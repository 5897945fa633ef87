#include "engine/resources/SpriteLibrary.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace engine {
namespace {

struct Entry {
  SpriteLibrary::Painter painter;
  std::optional<PixelImage> image;
  SpriteLibrary::SizedPainter sized;  // set for a sprite painted at any size
  int width = 0, height = 0;          // a sized sprite's own size
};

constexpr int kMaxSizedPixels = 2048;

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
  Entry e;
  e.painter = std::move(painter);
  l.entries[name] = std::move(e);
  ++l.version;
}

void SpriteLibrary::RegisterSized(const std::string& name, int width, int height,
                                  SizedPainter painter) {
  Library& l = L();
  std::lock_guard<std::mutex> guard(l.lock);
  Entry e;
  e.width = std::clamp(width, 1, kMaxSizedPixels);
  e.height = std::clamp(height, 1, kMaxSizedPixels);
  e.sized = painter;
  e.painter = [painter, w = e.width, h = e.height] { return painter(w, h); };
  l.entries[name] = std::move(e);
  ++l.version;
}

std::optional<std::pair<int, int>> SpriteLibrary::SizedBase(const std::string& name) {
  Library& l = L();
  std::lock_guard<std::mutex> guard(l.lock);
  auto it = l.entries.find(name);
  if (it == l.entries.end() || !it->second.sized) return std::nullopt;
  return std::make_pair(it->second.width, it->second.height);
}

std::optional<PixelImage> SpriteLibrary::PaintSized(const std::string& name, int width,
                                                    int height) {
  if (width < 1 || height < 1 || width > kMaxSizedPixels || height > kMaxSizedPixels)
    return std::nullopt;
  SizedPainter painter;
  {
    Library& l = L();
    std::lock_guard<std::mutex> guard(l.lock);
    auto it = l.entries.find(name);
    if (it == l.entries.end() || !it->second.sized) return std::nullopt;
    painter = it->second.sized;
  }
  // Painted outside the lock: other worlds go on drawing meanwhile.
  PixelImage image = painter(width, height);
  if (image.width != width || image.height != height ||
      image.pixels.size() != static_cast<size_t>(width) * height)
    return std::nullopt;
  return image;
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
