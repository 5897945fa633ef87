#include "services/KestoNative.h"

#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "services/ServiceSettings.h"
#include "util/StringHelper.h"

namespace services {
namespace {

engine::INativeBridge& Native() {
  return *engine::Platform::Get().native;
}

}  // namespace

bool KestoNative::IsLowMemory() {
  const long long megabytes = Native().SystemMemoryMegabytes();
  return megabytes > 0 && megabytes < kLowMemoryMegabytes;
}

std::string KestoNative::OSVersion() const {
  return Native().OsVersion();
}

std::string KestoNative::UserLocaleCountryCode() const {
  return Native().LocaleCountryCode();
}

std::optional<engine::RgbImage> KestoNative::Capture(int width, int height) const {
  return Native().CaptureScreen(width, height);
}

std::string KestoNative::SaveImage(const engine::RgbImage& image, const std::string& name) const {
  const auto& folder = ServiceSettings::Current().dataFolder;
  if (folder.empty() || name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos)
    return "";
  const std::string path = folder.string() + "/" + name + ".jpg";
  return Native().SaveJpeg(image, path) ? path : "";
}

void KestoNative::SayShared(bool shared) {
  if (!shared) return;
  // The desktop's share sheet is the clipboard: tell the player where the text went.
  const std::string term = "Share_Copied";
  std::string text = engine::Platform::Get().localization->Text(term);
  if (text == term) text = "Copied to the clipboard";
  util::StringHelper::Message(text);
}

void KestoNative::ShareTextNative(const std::string& text) {
  SayShared(Native().ShareText(text));
}

void KestoNative::ShareImageNative(const std::string& text, const std::string& path) {
  SayShared(Native().ShareImage(text, path));
}

bool KestoNative::PopEmailWindow(const std::string& subject, const std::string& body,
                                 const std::string& recipient) {
  return Native().ComposeEmail(recipient, subject, body);
}

void KestoNative::ShowNativeReview(std::function<void(bool)> callback) {
  Native().RequestReview([callback](bool launched) {
    if (callback) callback(launched);
  });
}

bool KestoNative::IsSocialAppInstalled() {
  return Native().IsAppInstalled(ServiceSettings::Current().socialAppPackage);
}

}  // namespace services
