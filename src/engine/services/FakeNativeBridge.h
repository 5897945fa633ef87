// Native bridge for tests: the device is whatever DeviceInfo the test sets, the review
// sheet answers as scripted, and shares, e-mails and review requests are recorded.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/INativeBridge.h"
#include "engine/services/MainThreadQueue.h"

namespace engine {

/// One e-mail the game asked to compose.
struct ComposedEmail {
  std::string recipient;  ///< address
  std::string subject;    ///< subject line
  std::string body;       ///< text
};

/// Native bridge whose device the test scripts.
class FakeNativeBridge : public INativeBridge {
 public:
  explicit FakeNativeBridge(MainThreadQueue& queue) : poster_(queue) {}

  std::string LocaleCountryCode() const override { return device_.localeCountryCode; }
  std::string SystemLanguage() const override { return device_.systemLanguage; }
  std::string ApplicationId() const override { return device_.applicationId; }
  std::string ApplicationVersion() const override { return device_.applicationVersion; }
  std::string OsVersion() const override { return device_.osVersion; }
  std::string DeviceUniqueId() const override { return device_.deviceUniqueId; }
  std::int64_t SystemMemoryMegabytes() const override { return device_.systemMemoryMegabytes; }
  bool IsMobile() const override { return device_.isMobile; }
  bool IsNetworkReachable() const override { return device_.networkReachable; }
  bool IsAppInstalled(const std::string& packageId) const override {
    return installed_.contains(packageId);
  }

  void RequestAdvertisingId(std::function<void(const std::string&)> done) override;
  void RequestReview(std::function<void(bool)> done) override;
  DisplayArea Display() const override { return device_.display; }

  std::optional<RgbImage> CaptureScreen(int width, int height) override;
  bool SaveJpeg(const RgbImage& image, const std::string& path) override;

  bool ShareText(const std::string& text) override {
    shares_.push_back(text);
    return shareResult_;
  }
  bool ShareImage(const std::string& text, const std::string& path) override {
    shares_.push_back(text + " " + path);
    return shareResult_;
  }
  bool ComposeEmail(const std::string& recipient, const std::string& subject,
                    const std::string& body) override {
    emails_.push_back({recipient, subject, body});
    return emailResult_;
  }

  // Scripting.
  /// The device the bridge describes; change its fields freely.
  DeviceInfo& Device() { return device_; }
  /// Marks an app as installed.
  void SetInstalled(const std::string& packageId) { installed_.insert(packageId); }
  /// What later review requests answer (default true).
  void SetReviewResult(bool launched) { reviewResult_ = launched; }
  /// What later shares answer (default true).
  void SetShareResult(bool shared) { shareResult_ = shared; }
  /// What later e-mails answer (default true).
  void SetEmailResult(bool opened) { emailResult_ = opened; }
  /// The screen captures show (none: no screen, the default).
  void SetScreen(std::optional<RgbImage> screen) { screen_ = std::move(screen); }
  /// The advertising identifier reported.
  void SetAdvertisingId(std::string id) { advertisingId_ = std::move(id); }

  // Inspection.
  /// Texts shared (an image share records "text path").
  const std::vector<std::string>& Shares() const { return shares_; }
  /// E-mails composed.
  const std::vector<ComposedEmail>& Emails() const { return emails_; }
  /// Paths of the JPEG files asked for, in order.
  const std::vector<std::string>& SavedImages() const { return savedImages_; }
  /// Number of review requests.
  int ReviewRequests() const { return reviewRequests_; }

 private:
  ScopedPoster poster_;
  DeviceInfo device_;
  std::set<std::string> installed_;
  std::string advertisingId_ = "fake-advertising-id";
  bool reviewResult_ = true;
  bool shareResult_ = true;
  bool emailResult_ = true;
  std::optional<RgbImage> screen_;
  std::vector<std::string> savedImages_;
  int reviewRequests_ = 0;
  std::vector<std::string> shares_;
  std::vector<ComposedEmail> emails_;
};

}  // namespace engine
