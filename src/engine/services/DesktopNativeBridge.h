// Desktop forms of the device's operating system: the device is described by a DeviceInfo
// (built from the environment by MakeDesktopDeviceInfo); the screen is the game's window
// (captures and the clipboard need one: headless there is none); sharing copies the text
// to the clipboard; the e-mail composer is the desktop's mail handler, opened with a
// mailto: address through xdg-open (never a shell); there is no store, so the review sheet
// reports that it was not launched.
#pragma once

#include <memory>

#include "engine/services/INativeBridge.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/ProcessLauncher.h"

namespace engine {

/// Describes this desktop: locale and language from the locale variables, the OS
/// release, total memory and the machine id; not mobile; the network as reachable.
DeviceInfo MakeDesktopDeviceInfo(const std::string& applicationId,
                                 const std::string& applicationVersion);

/// Native bridge of the desktop build.
class DesktopNativeBridge : public INativeBridge {
 public:
  /// `launch` starts other programs (default: a ProcessLauncher of its own).
  DesktopNativeBridge(MainThreadQueue& queue, DeviceInfo device, LaunchProgram launch = {});

  std::string LocaleCountryCode() const override { return device_.localeCountryCode; }
  std::string SystemLanguage() const override { return device_.systemLanguage; }
  std::string ApplicationId() const override { return device_.applicationId; }
  std::string ApplicationVersion() const override { return device_.applicationVersion; }
  std::string OsVersion() const override { return device_.osVersion; }
  std::string DeviceUniqueId() const override { return device_.deviceUniqueId; }
  std::int64_t SystemMemoryMegabytes() const override { return device_.systemMemoryMegabytes; }
  bool IsMobile() const override { return device_.isMobile; }
  bool IsNetworkReachable() const override { return device_.networkReachable; }
  bool IsAppInstalled(const std::string& packageId) const override;
  DisplayArea Display() const override { return device_.display; }

  void AttachWindow(Backend* window) override { window_ = window; }
  std::optional<RgbImage> CaptureScreen(int width, int height) override;
  bool SaveJpeg(const RgbImage& image, const std::string& path) override;

  void RequestAdvertisingId(std::function<void(const std::string&)> done) override;
  void RequestReview(std::function<void(bool)> done) override;
  bool ShareText(const std::string& text) override;
  bool ShareImage(const std::string& text, const std::string& path) override;
  bool ComposeEmail(const std::string& recipient, const std::string& subject,
                    const std::string& body) override;

 private:
  ScopedPoster poster_;
  DeviceInfo device_;
  std::shared_ptr<ProcessLauncher> launcher_;
  LaunchProgram launch_;
  Backend* window_ = nullptr;
};

/// Scales an image to width × height by picking the nearest pixel.
RgbImage ScaleNearest(const RgbImage& image, int width, int height);

}  // namespace engine
