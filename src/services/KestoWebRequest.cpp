/*
 * Sends form POSTs and keeps remote files on disk, both through the HTTP service of the installed
 * platform. Each request carries a handle to this component, and an answer that arrives after the
 * component is gone is dropped without running the callback. A texture goes from address to local
 * path to a look at the disk, and only a file that is not there yet is requested and written.
 */
#include "services/KestoWebRequest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/services/FormEncoding.h"
#include "engine/services/HttpUrl.h"
#include "engine/services/Platform.h"
#include "engine/services/Services.h"
#include "services/ServiceSettings.h"

namespace services {
namespace {

// A transport error text wins; an empty one means the server did answer, so the status is shown
// instead, for example "HTTP 404".
std::string ErrorText(const engine::HttpResponse& r) {
  return r.error.empty() ? "HTTP " + std::to_string(r.status) : r.error;
}

// Writes the bytes beside the target and moves them into place, so a half-written file is
// never taken for a cached one.
bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::error_code ec;
  // The error code is not read here: if the folder could not be made, the stream below fails to
  // open and the function returns false there.
  std::filesystem::create_directories(path.parent_path(), ec);
  std::filesystem::path temp = path;
  temp += ".part";
  {
    // The inner scope closes the stream before the rename, so the file is moved only once it is no
    // longer open.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) return false;
  }
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

}  // namespace

int KestoWebRequest::POST(const std::string& url, const engine::HttpForm& form,
                          TextCallback callback, double timeout) {
  if (ServiceSettings::Current().development)
    engine::log::Info(engine::UrlForLog(url) + "?" +
                      engine::FormUnescape(engine::EncodeForm(form)));
  engine::Services& services = engine::Platform::Get();
  if (!services.native->IsNetworkReachable()) {
    if (callback) callback(std::nullopt);
    return 0;
  }
  engine::HttpRequest request;
  request.url = url;
  request.form = form;
  request.timeoutSeconds = timeout;
  engine::Handle<KestoWebRequest> self(this);
  const std::string shown = engine::UrlForLog(url);
  services.http->PostForm(request, [self, callback, shown](const engine::HttpResponse& r) {
    if (!self) return;
    if (r.Succeeded()) {
      if (callback) callback(r.body);
      return;
    }
    engine::log::Error("Web request to " + shown + " failed: " + ErrorText(r));
    if (callback) callback(std::nullopt);
  });
  // Counting up before returning makes the first number 1, which keeps 0 free for "nothing was
  // sent".
  return ++lastRequest_;
}

std::string KestoWebRequest::LocalPathOf(const std::string& url, const std::string& dataFolder) {
  std::string clean = url;
  // Backslashes go first, so that escaped slashes split like plain ones: "img\/a.png?v=2" becomes
  // "img/a.png?v=2", then "img/a.png", then "a.png".
  std::erase(clean, '\\');
  clean = clean.substr(0, clean.find('?'));
  const auto slash = clean.rfind('/');
  const std::string name = slash == std::string::npos ? clean : clean.substr(slash + 1);
  // An address ending in a slash gives an empty name, and "." or ".." would name a folder instead
  // of a file inside the data folder.
  if (name.empty() || name == "." || name == ".." || dataFolder.empty()) return "";
  return dataFolder + "/" + name;
}

void KestoWebRequest::PreloadTexture(const std::string& url, std::function<void(bool)> callback) {
  const std::string local = LocalPathOf(url, ServiceSettings::Current().dataFolder.string());
  if (local.empty()) {
    if (callback) callback(false);
    return;
  }
  std::error_code ec;
  // With an error code passed in, a path that cannot be examined counts as not cached instead of
  // throwing.
  if (std::filesystem::is_regular_file(local, ec)) {
    if (callback) callback(true);
    return;
  }
  engine::Handle<KestoWebRequest> self(this);
  const std::string shown = engine::UrlForLog(url);
  engine::Platform::Get().http->Get(
      url, 60, kMaxDownloadBytes, [self, callback, shown, local](const engine::HttpResponse& r) {
        if (!self) return;
        if (!r.Succeeded()) {
          engine::log::Error("Download of " + shown + " failed: " + ErrorText(r));
          if (callback) callback(false);
          return;
        }
        if (!WriteFile(local, r.body)) {
          engine::log::Error("Download of " + shown + " could not be kept in " + local);
          if (callback) callback(false);
          return;
        }
        if (callback) callback(true);
      });
}

}  // namespace services
