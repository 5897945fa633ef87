#include "services/GameLogClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "profile/GameData.h"
#include "services/ConfigManager.h"
#include "services/ServiceSettings.h"
#include "util/KestoUtil.h"

namespace services {
namespace {

using OrderedJson = nlohmann::ordered_json;

OrderedJson Common(const GameLogDevice& device) {
  OrderedJson j;
  j["bundleId"] = device.bundleId;
  j["appVersion"] = device.appVersion;
  j["deviceId"] = GameLogDeviceId(device.deviceId);
  return j;
}

std::string Compact(const OrderedJson& j) {
  // Text that is not UTF-8 is replaced rather than thrown over.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

GameLogDevice ThisDevice(const engine::INativeBridge& native) {
  return {native.ApplicationId(), native.ApplicationVersion(), native.DeviceUniqueId()};
}

std::string JoinUrl(std::string_view base, std::string_view path) {
  while (!base.empty() && base.back() == '/') base.remove_suffix(1);
  return std::string(base) + std::string(path);
}

bool Send(const char* path, const std::string& json) {
  const ServiceSettings& settings = ServiceSettings::Current();
  if (settings.logServerUrl.empty()) return false;
  engine::Platform::Get().http->PostForm(
      GameLogRequest(settings.logServerUrl, path, json, settings.logTimeoutSeconds), nullptr);
  return true;
}

}  // namespace

std::string GameLogDeviceId(std::string_view deviceUniqueId) {
  std::string id;
  id.reserve(deviceUniqueId.size());
  for (char c : deviceUniqueId)
    if (c != '-') id += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return id;
}

std::string PlayLogJson(const GameLogDevice& device, int stage, int score, bool isWin) {
  OrderedJson j = Common(device);
  j["stage"] = stage;
  j["score"] = score;
  j["isWin"] = isWin ? 1 : 0;
  return Compact(j);
}

std::string FirstOpenLogJson(const GameLogDevice& device, const std::string& testGroup) {
  OrderedJson j = Common(device);
  j["testGroup"] = testGroup;
  return Compact(j);
}

engine::HttpRequest GameLogRequest(std::string_view baseUrl, std::string_view path,
                                   const std::string& json, double timeoutSeconds) {
  engine::HttpRequest request;
  request.url = JoinUrl(baseUrl, path);
  request.form = {{"params", util::KestoUtil::EncodeBase64(json)}};
  request.timeoutSeconds = timeoutSeconds;
  request.method = engine::HttpMethod::Post;
  request.maxResponseBytes = 64 * 1024;  // the answer is not read
  return request;
}

bool PlayLog(bool isWin) {
  engine::Services& services = engine::Platform::Get();
  if (!services.native->IsNetworkReachable()) return false;
  auto& gd = profile::GameData::Instance();
  const int score = isWin ? gd.GetStageScore(gd.NowStage) : 0;
  return Send("/Analytics/logPlay",
              PlayLogJson(ThisDevice(*services.native), gd.NowStage, score, isWin));
}

bool LogFirstOpen() {
  engine::Services& services = engine::Platform::Get();
  const engine::INativeBridge& native = *services.native;
  if (!native.IsMobile() && !ServiceSettings::Current().desktopIsPlayerDevice) return false;
  if (!native.IsNetworkReachable()) return false;
  return Send("/Analytics/logFirstOpen",
              FirstOpenLogJson(ThisDevice(native), ConfigManager::Instance().AB_GROUP));
}

}  // namespace services
