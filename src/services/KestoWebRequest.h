// The game's general HTTP utility (the game log does not go through it): form POSTs whose
// answer text reaches a callback, and a local cache of remote files. Callbacks run on the
// main thread; a request that fails gives the callback nothing and writes its error to the
// log. In a development build every POST is written to the log with its form.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/KestoSingleton.h"
#include "engine/services/IHttpClient.h"

namespace services {

/// HTTP utility.
class KestoWebRequest : public app::KestoSingleton<KestoWebRequest> {
 public:
  static constexpr const char* kClassName = "KestoWebRequest";
  /// Longest file PreloadTexture keeps.
  static constexpr std::size_t kMaxDownloadBytes = 16 * 1024 * 1024;

  using TextCallback = std::function<void(const std::optional<std::string>&)>;

  /// Posts `form` to `url` with a time-out in seconds; `callback` gets the answer text on
  /// success, nothing otherwise (at once, without network). Returns the request's number,
  /// 0 when nothing was sent.
  int POST(const std::string& url, const engine::HttpForm& form, TextCallback callback,
           double timeout);

  /// Keeps a copy of a remote file in the data folder, named after the address's last part
  /// (cut before any "?", backslashes removed); `callback` gets true once the copy is there
  /// (at once if it already was), false if it could not be fetched or kept.
  void PreloadTexture(const std::string& url, std::function<void(bool)> callback);

  /// Where PreloadTexture keeps the copy of `url`; empty when the address names no file.
  static std::string LocalPathOf(const std::string& url, const std::string& dataFolder);

  const char* TypeName() const override { return kClassName; }
  std::unique_ptr<engine::Component> Clone() const override {
    return std::make_unique<KestoWebRequest>(*this);
  }
  bool WantsUpdate() const override { return false; }

 private:
  int lastRequest_ = 0;
};

}  // namespace services
