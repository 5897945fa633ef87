#include "engine/services/DesktopNativeBridge.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "engine/log/Log.h"
#include "engine/services/DesktopLocale.h"

namespace engine {
namespace {

// The zero identifier is what a phone reports when ad tracking is limited.
constexpr const char* kNoAdvertisingId = "00000000-0000-0000-0000-000000000000";

std::string OsRelease() {
  utsname name{};
  if (uname(&name) != 0) return "";
  return std::string(name.sysname) + " " + name.release;
}

std::int64_t MemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<std::int64_t>(pages) * pageSize / (1024 * 1024);
}

// The machine id is stable across runs, like a phone's device identifier.
std::string MachineId() {
  std::ifstream in("/etc/machine-id");
  std::string id;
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

bool DesktopNativeBridge::IsAppInstalled(const std::string& /*packageId*/) const {
  return false;  // no phone apps on a desktop
}

void DesktopNativeBridge::RequestAdvertisingId(std::function<void(const std::string&)> done) {
  if (done) poster_.Post([done] { done(kNoAdvertisingId); });
}

void DesktopNativeBridge::RequestReview(std::function<void(bool)> done) {
  log::Info("Native: would open the store's review sheet");
  if (done) poster_.Post([done] { done(true); });
}

void DesktopNativeBridge::ShareText(const std::string& text) {
  log::Info("Native: would share \"" + text + "\"");
}

void DesktopNativeBridge::ShareImage(const std::string& text, const std::string& path) {
  log::Info("Native: would share \"" + text + "\" with " + path);
}

void DesktopNativeBridge::ComposeEmail(const std::string& recipient, const std::string& subject,
                                       const std::string& body) {
  log::Info("Native: would write an e-mail to " + recipient + ", subject \"" + subject +
            "\", body \"" + body + "\"");
}

}  // namespace engine
