// Desktop stand-in for the device's operating system: the device is described by a
// DeviceInfo (built from the environment by MakeDesktopDeviceInfo), and the review sheet,
// share sheet and e-mail composer write what they would do to the log.
#pragma once

#include "engine/services/INativeBridge.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// Describes this desktop: locale and language from the locale variables, the OS
/// release, total memory and the machine id; not mobile; the network as reachable.
DeviceInfo MakeDesktopDeviceInfo(const std::string& applicationId,
                                 const std::string& applicationVersion);

/// Native bridge of the desktop build.
class DesktopNativeBridge : public INativeBridge {
 public:
  DesktopNativeBridge(MainThreadQueue& queue, DeviceInfo device)
      : poster_(queue), device_(std::move(device)) {}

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

  void RequestAdvertisingId(std::function<void(const std::string&)> done) override;
  void RequestReview(std::function<void(bool)> done) override;
  void ShareText(const std::string& text) override;
  void ShareImage(const std::string& text, const std::string& path) override;
  void ComposeEmail(const std::string& recipient, const std::string& subject,
                    const std::string& body) override;

 private:
  ScopedPoster poster_;
  DeviceInfo device_;
};

}  // namespace engine
