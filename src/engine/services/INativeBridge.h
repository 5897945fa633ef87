// Contract of the calls the game makes into the device's operating system: locale,
// language and version queries, network reachability, the display's safe area, screen
// captures, the store's in-app review sheet, the share sheet and the e-mail composer.
// Completions run on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/RgbImage.h"

namespace engine {

class Backend;

/// The screen and the part of it free of notches and rounded corners, in pixels from the
/// bottom left.
struct DisplayArea {
  float screenWidth = 720;
  float screenHeight = 1280;
  float safeX = 0;
  float safeY = 0;
  float safeWidth = 720;
  float safeHeight = 1280;
};

/// What the device tells about itself.
struct DeviceInfo {
  std::string localeCountryCode = "US";    ///< country of the default locale ("KR"; may be empty)
  std::string systemLanguage = "English";  ///< system language by English name ("Korean")
  std::string applicationId;               ///< the application's package name
  std::string applicationVersion;          ///< the application's version string
  std::string osVersion;                   ///< the operating system's release name
  std::string deviceUniqueId;              ///< the device's identifier as the platform reports it
  std::int64_t systemMemoryMegabytes = 0;  ///< total system memory
  bool isMobile = false;                   ///< a phone or tablet
  bool networkReachable = true;            ///< any network reachable
  DisplayArea display;                     ///< the screen and its safe area
};

/// Bridge to the device's operating system.
class INativeBridge {
 public:
  virtual ~INativeBridge() = default;

  /// Country code of the system's default locale.
  virtual std::string LocaleCountryCode() const = 0;
  /// System language by English name ("English", "Korean"; "Unknown" if not known).
  virtual std::string SystemLanguage() const = 0;
  /// The application's package name.
  virtual std::string ApplicationId() const = 0;
  /// The application's version string.
  virtual std::string ApplicationVersion() const = 0;
  /// The operating system's release name.
  virtual std::string OsVersion() const = 0;
  /// The device's unique identifier as the platform reports it.
  virtual std::string DeviceUniqueId() const = 0;
  /// Total system memory in megabytes.
  virtual std::int64_t SystemMemoryMegabytes() const = 0;
  /// Whether this is a phone or tablet.
  virtual bool IsMobile() const = 0;
  /// Whether any network is reachable.
  virtual bool IsNetworkReachable() const = 0;
  /// Whether an app with this package identifier is installed.
  virtual bool IsAppInstalled(const std::string& packageId) const = 0;
  /// The screen and its safe area.
  virtual DisplayArea Display() const = 0;

  /// The window the game is shown in (nullptr: none, as when headless); captures and the
  /// clipboard go through it.
  virtual void AttachWindow(Backend* /*window*/) {}
  /// The screen as last shown, scaled to width × height; nothing when there is no screen.
  virtual std::optional<RgbImage> CaptureScreen(int width, int height) = 0;
  /// Writes an image as a JPEG file; false when it could not be written.
  virtual bool SaveJpeg(const RgbImage& image, const std::string& path) = 0;

  /// Asks for the advertising identifier; `done` gets it.
  virtual void RequestAdvertisingId(std::function<void(const std::string&)> done) = 0;
  /// Opens the store's in-app review sheet; `done` (optional) gets whether it was launched
  /// without error, which says nothing about whether the player reviewed.
  virtual void RequestReview(std::function<void(bool)> done) = 0;
  /// Opens the system share sheet with a text; false when nothing could be shared.
  virtual bool ShareText(const std::string& text) = 0;
  /// Opens the system share sheet with a text and a file; false when nothing was shared.
  virtual bool ShareImage(const std::string& text, const std::string& path) = 0;
  /// Opens the e-mail composer addressed to one recipient; false when it could not be
  /// opened (the system's failure is passed on).
  virtual bool ComposeEmail(const std::string& recipient, const std::string& subject,
                            const std::string& body) = 0;
};

}  // namespace engine
