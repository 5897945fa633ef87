// The game log: one small form POST to the game's own server for every finished stage
// ("/Analytics/logPlay") and one for a first open ("/Analytics/logFirstOpen"). The payload
// is compact JSON with its members in a fixed order, sent as UTF-8, Base64-encoded, in the
// single form field "params". Requests are sent and forgotten: 60 s time-out, no retry,
// the answer is ignored, nothing is logged about it, and nothing is sent without network
// or without a server address.
#pragma once

#include <string>
#include <string_view>

#include "engine/services/IHttpClient.h"

namespace services {

/// What both payloads say about the build and the device.
struct GameLogDevice {
  std::string bundleId;    ///< the application's package name
  std::string appVersion;  ///< the application's version string
  std::string deviceId;    ///< the device id as the platform reports it
};

/// The device id as the log reports it: every "-" removed, then lower-cased.
std::string GameLogDeviceId(std::string_view deviceUniqueId);

/// {"bundleId":…,"appVersion":…,"deviceId":…,"stage":…,"score":…,"isWin":…}
std::string PlayLogJson(const GameLogDevice& device, int stage, int score, bool isWin);
/// {"bundleId":…,"appVersion":…,"deviceId":…,"testGroup":…}
std::string FirstOpenLogJson(const GameLogDevice& device, const std::string& testGroup);

/// The POST of a payload to base + path: one form field "params" with the Base64 of the
/// JSON text, 60 s time-out.
engine::HttpRequest GameLogRequest(std::string_view baseUrl, std::string_view path,
                                   const std::string& json, double timeoutSeconds = 60);

/// The result popup's play log of the stage just finished (GameData.NowStage): if won,
/// the stage's best stars after this result; if lost, 0. Returns whether it was sent.
bool PlayLog(bool isWin);

/// The first-open log (the Splash scene sends it at the first start); only from the
/// player's device (a phone, or the desktop program) with network. Returns whether it
/// was sent.
bool LogFirstOpen();

}  // namespace services
