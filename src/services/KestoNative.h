// The calls the game makes into the device's operating system: locale and version
// queries, screen captures saved as JPEG, the share sheet (on the desktop: the clipboard,
// and the player is told so), the e-mail composer (the desktop's mail handler), the store's
// review sheet and the installed-app test.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/KestoSingleton.h"
#include "engine/platform/RgbImage.h"

namespace services {

/// Bridge to the operating system.
class KestoNative : public app::KestoSingleton<KestoNative> {
 public:
  static constexpr const char* kClassName = "KestoNative";
  /// Below this much system memory the device counts as low on memory.
  static constexpr long long kLowMemoryMegabytes = 900;

  /// The device's total memory is below 900 MB (false when it is not known).
  static bool IsLowMemory();
  /// The operating system's release name.
  std::string OSVersion() const;
  /// The country code of the system's default locale (possibly empty).
  std::string UserLocaleCountryCode() const;

  /// Does nothing: the game has no local notifications.
  void scheduleLocalNotification(const std::string& message, int interval, int tag) {
    (void)message, (void)interval, (void)tag;
  }
  /// Does nothing.
  void cancelLocalNotification(int tag) { (void)tag; }

  /// The screen as the camera shows it, scaled to width × height; nothing without a screen.
  std::optional<engine::RgbImage> Capture(int width, int height) const;
  /// Writes the image as "{data folder}/{name}.jpg" and returns that path; "" when it
  /// could not be written (or `name` is not a plain file name).
  std::string SaveImage(const engine::RgbImage& image, const std::string& name) const;

  /// Shares a text; on the desktop it goes to the clipboard and the player is told.
  void ShareTextNative(const std::string& text);
  /// Shares a text with a file.
  void ShareImageNative(const std::string& text, const std::string& path);
  /// Opens the e-mail composer for one recipient; false when it could not be opened.
  bool PopEmailWindow(const std::string& subject, const std::string& body,
                      const std::string& recipient);
  /// Opens the store's review sheet; `callback` (optional) gets whether it was launched.
  void ShowNativeReview(std::function<void(bool)> callback);
  /// Does nothing.
  void OpenAppStore(const std::string& appId) { (void)appId; }
  /// Whether the social network's app is installed.
  static bool IsSocialAppInstalled();
  /// Always false.
  static bool IsSandbox() { return false; }

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<KestoNative>();
  }
  bool WantsUpdate() const override { return false; }

 private:
  void SayShared(bool shared);
};

}  // namespace services
