/*
 * Answers device requests from scripted values; callbacks receive copies taken at call time,
 * delivered through the queue.
 */
#include "engine/services/FakeNativeBridge.h"

#include <fstream>

#include "engine/services/DesktopNativeBridge.h"

namespace engine {

void FakeNativeBridge::RequestAdvertisingId(std::function<void(const std::string&)> done) {
  const std::string id = advertisingId_;
  if (done) poster_.Post([done, id] { done(id); });
}

void FakeNativeBridge::RequestReview(std::function<void(bool)> done) {
  ++reviewRequests_;
  const bool launched = reviewResult_;
  if (done) poster_.Post([done, launched] { done(launched); });
}

std::optional<RgbImage> FakeNativeBridge::CaptureScreen(int width, int height) {
  // Without a scripted screen or with a non-positive size there is nothing to scale.
  if (!screen_ || width <= 0 || height <= 0) return std::nullopt;
  return ScaleNearest(*screen_, width, height);
}

bool FakeNativeBridge::SaveJpeg(const RgbImage& image, const std::string& path) {
  // Recorded before the checks, so failed saves are listed too.
  savedImages_.push_back(path);
  if (image.Empty()) return false;
  // Not a picture: just the JPEG start and end markers, so the file exists.
  std::ofstream out(path, std::ios::binary);
  out << "\xFF\xD8\xFF\xD9";
  // False if the file could not be opened.
  return static_cast<bool>(out);
}

}  // namespace engine
