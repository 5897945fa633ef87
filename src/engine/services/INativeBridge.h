// Contract of the calls the game makes into the device's operating system: locale,
// language and version queries, network reachability, the store's in-app review sheet,
// the share sheet and the e-mail composer. Completions run on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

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

  /// Asks for the advertising identifier; `done` gets it.
  virtual void RequestAdvertisingId(std::function<void(const std::string&)> done) = 0;
  /// Opens the store's in-app review sheet; `done` (optional) gets whether it was launched
  /// without error, which says nothing about whether the player reviewed.
  virtual void RequestReview(std::function<void(bool)> done) = 0;
  /// Opens the system share sheet with a text.
  virtual void ShareText(const std::string& text) = 0;
  /// Opens the system share sheet with a text and a file.
  virtual void ShareImage(const std::string& text, const std::string& path) = 0;
  /// Opens the e-mail composer addressed to one recipient.
  virtual void ComposeEmail(const std::string& recipient, const std::string& subject,
                            const std::string& body) = 0;
};

}  // namespace engine
