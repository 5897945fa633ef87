/*
 * Stands in for a phone's operating system on a desktop. MakeDesktopDeviceInfo gathers the device
 * facts once and the bridge answers from its stored copy, so later changes to the environment do
 * not show. Captures, JPEG files and the clipboard go through window_, which is null until
 * AttachWindow, and those calls report failure without it. Callbacks are posted through poster_
 * instead of being called directly, and other programs are started through launch_.
 */
#include "engine/services/DesktopNativeBridge.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/platform/Backend.h"
#include "engine/services/DesktopLocale.h"

namespace engine {
namespace {

// The zero identifier is what a phone reports when ad tracking is limited.
constexpr const char* kNoAdvertisingId = "00000000-0000-0000-0000-000000000000";

// Gives the kernel's name and release, such as "Linux 6.1.0", not the distribution; empty when
// uname fails.
std::string OsRelease() {
  utsname name{};
  if (uname(&name) != 0) return "";
  return std::string(name.sysname) + " " + name.release;
}

std::int64_t MemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying because long may have 32 bits. 4,194,304 pages of 4096 bytes give
  // 16384; a result of 0 from this function means the size is unknown.
  return static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
}

// The machine id is stable across runs, like a phone's device identifier.
std::string MachineId() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  // Reading by word drops the line end. A missing or empty file leads to the fallback below, which
  // is the same on each such machine.
  if (in >> id) return id;
  return "desktop";
}

}  // namespace

DeviceInfo MakeDesktopDeviceInfo(const std::string& applicationId,
                                 const std::string& applicationVersion) {
  const DesktopLocale locale = ParseLocale(ReadLocaleEnvironment());
  DeviceInfo d;
  d.localeCountryCode = locale.localeCountryCode;
  d.systemLanguage = locale.systemLanguage;
  d.applicationId = applicationId;
  d.applicationVersion = applicationVersion;
  d.osVersion = OsRelease();
  d.deviceUniqueId = MachineId();
  d.systemMemoryMegabytes = MemoryMegabytes();
  d.isMobile = false;
  d.networkReachable = true;
  return d;
}

DesktopNativeBridge::DesktopNativeBridge(MainThreadQueue& queue, DeviceInfo device,
                                         LaunchProgram launch)
    : poster_(queue), device_(std::move(device)), launch_(std::move(launch)) {
  if (!launch_) {
    launcher_ = std::make_shared<ProcessLauncher>();
    // The function holds its own shared_ptr, so the launcher lives as long as any copy of launch_.
    launch_ = [launcher = launcher_](const std::vector<std::string>& argv) {
      return launcher->Launch(argv);
    };
  }
}

bool DesktopNativeBridge::IsAppInstalled(const std::string& /*packageId*/) const {
  return false;  // no phone apps on a desktop
}

std::optional<RgbImage> DesktopNativeBridge::CaptureScreen(int width, int height) {
  RgbImage frame;
  // The capture comes last in the chain, so it runs only with a window and a usable size. It takes
  // the frame as the window gives it; scaling follows.
  if (!window_ || width <= 0 || height <= 0 || !window_->CaptureFrame(frame)) return std::nullopt;
  return ScaleNearest(frame, width, height);
}

bool DesktopNativeBridge::SaveJpeg(const RgbImage& image, const std::string& path) {
  return window_ && window_->SaveJpeg(image, path);
}

void DesktopNativeBridge::RequestAdvertisingId(std::function<void(const std::string&)> done) {
  // An empty callback is dropped here, since calling it from the queue would throw.
  if (done) poster_.Post([done] { done(kNoAdvertisingId); });
}

void DesktopNativeBridge::RequestReview(std::function<void(bool)> done) {
  log::Info("Native: there is no store review sheet on the desktop");
  if (done) poster_.Post([done] { done(false); });
}

bool DesktopNativeBridge::ShareText(const std::string& text) {
  if (window_ && window_->SetClipboardText(text)) {
    log::Info("Native: the shared text is on the clipboard");
    return true;
  }
  log::Info("Native: no clipboard to share to");
  return false;
}

bool DesktopNativeBridge::ShareImage(const std::string& text, const std::string& path) {
  // Shares the path as text, not the picture itself: "Hi" and "/tmp/a.jpg" become "Hi /tmp/a.jpg".
  return ShareText(text.empty() ? path : text + " " + path);
}

bool DesktopNativeBridge::ComposeEmail(const std::string& recipient, const std::string& subject,
                                       const std::string& body) {
  const std::string uri = MailtoUri(recipient, subject, body);
  // An empty URI marks a refused recipient, so nothing is launched for it.
  if (uri.empty()) {
    log::Error("Native: not an e-mail address: \"" + recipient + "\"");
    return false;
  }
  // Program and URI are separate arguments, so no quoting is needed. Success means the launch was
  // accepted, not that a mail was sent.
  if (!launch_({"xdg-open", uri})) {
    log::Error("Native: the mail handler could not be opened (xdg-open)");
    return false;
  }
  log::Info("Native: opened the mail handler for " + recipient);
  return true;
}

RgbImage ScaleNearest(const RgbImage& image, int width, int height) {
  RgbImage out;
  // The buffer must hold exactly three bytes per pixel, or the copy below could read past its end.
  // Unusable input gives an empty image.
  if (image.Empty() || width <= 0 || height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height * 3)
    return out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Rounds down, so sy stays below image.height: shrinking 4 rows to 2 picks rows 0 and 2, and
    // growing 2 to 4 picks 0, 0, 1, 1. The 64-bit product cannot overflow as an int could.
    const int sy = static_cast<int>(static_cast<std::int64_t>(y) * image.height / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(static_cast<std::int64_t>(x) * image.width / width);
      const std::size_t from = (static_cast<std::size_t>(sy) * image.width + sx) * 3;
      const std::size_t to = (static_cast<std::size_t>(y) * width + x) * 3;
      for (int c = 0; c < 3; ++c) out.pixels[to + c] = image.pixels[from + c];
    }
  }
  return out;
}

}  // namespace engine
