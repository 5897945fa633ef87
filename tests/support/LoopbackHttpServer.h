// A small HTTP/1.1 server on 127.0.0.1 for tests of the network code: it records every
// request it receives and answers each path as the test set it up: a normal answer (after
// an optional delay), no answer at all until the server stops, or a connection closed
// without an answer. One thread per connection; everything stops when the server does.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

class LoopbackHttpServer {
 public:
  /// How a path is answered.
  struct Route {
    enum class Kind { Answer, NeverAnswer, Close };
    Kind kind = Kind::Answer;
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    int delayMs = 0;  ///< wait this long before answering
  };
  /// One request as it arrived.
  struct Request {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
  };

  static Route Answer(int status, std::string body, int delayMs = 0) {
    Route r;
    r.status = status;
    r.body = std::move(body);
    r.delayMs = delayMs;
    return r;
  }
  static Route NeverAnswer() {
    Route r;
    r.kind = Route::Kind::NeverAnswer;
    return r;
  }
  static Route Close() {
    Route r;
    r.kind = Route::Kind::Close;
    return r;
  }

  LoopbackHttpServer() {
    if (pipe(wake_) != 0) throw std::runtime_error("pipe");
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) throw std::runtime_error("socket");
    int one = 1;
    setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listen_, 64) != 0)
      throw std::runtime_error("bind");
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackHttpServer() { Stop(); }

  /// Stops answering: held connections are closed, every thread ends.
  void Stop() {
    if (stopped_) return;
    stopped_ = true;
    const char c = 'x';
    (void)!write(wake_[1], &c, 1);
    if (acceptor_.joinable()) acceptor_.join();
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(mutex_);
      threads.swap(connections_);
    }
    for (auto& t : threads) t.join();
    close(listen_);
    close(wake_[0]);
    close(wake_[1]);
  }

  int Port() const { return port_; }
  /// "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  /// Answers `path` (without the query) this way; unknown paths get 404.
  void SetRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  /// Answers every path this way unless it has its own route.
  void SetDefaultRoute(Route route) {
    std::lock_guard lock(mutex_);
    default_ = std::move(route);
  }

  /// Every request received so far, in arrival order.
  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  /// Waits until at least `count` requests have arrived; false if they did not in time.
  bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
  }

 private:
  void AcceptLoop() {
    while (true) {
      pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
      if (poll(fds, 2, -1) < 0) continue;
      if (fds[1].revents) return;
      if (!(fds[0].revents & POLLIN)) continue;
      const int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard lock(mutex_);
      connections_.emplace_back([this, fd] {
        Serve(fd);
        close(fd);
      });
    }
  }

  // Waits up to `ms` (-1: for ever) for `fd` to be readable; false once the server stops.
  bool WaitReadable(int fd, int ms) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, ms) < 0) return false;
    return !fds[1].revents;
  }
  // Sleeps `ms` unless the server stops first.
  bool Pause(int ms) {
    pollfd fds[1] = {{wake_[0], POLLIN, 0}};
    return poll(fds, 1, ms) == 0;
  }

  static std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
  }

  static bool SendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
    }
    return true;
  }

  void Serve(int fd) {
    std::string data;
    char buf[4096];
    std::size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
      if (!WaitReadable(fd, -1)) return;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      data.append(buf, static_cast<std::size_t>(n));
    }
    Request req;
    const std::string head = data.substr(0, headerEnd);
    const auto lineEnd = head.find("\r\n");
    const std::string first = head.substr(0, lineEnd);
    const auto sp1 = first.find(' ');
    const auto sp2 = first.find(' ', sp1 + 1);
    req.method = first.substr(0, sp1);
    req.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t length = 0;
    bool expectContinue = false;
    std::size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
      auto end = head.find("\r\n", pos);
      if (end == std::string::npos) end = head.size();
      const std::string line = head.substr(pos, end - pos);
      const auto colon = line.find(':');
      if (colon != std::string::npos) {
        const std::string name = Lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (name == "content-length") length = std::stoul(value);
        if (name == "content-type") req.contentType = value;
        if (name == "expect" && Lower(value) == "100-continue") expectContinue = true;
      }
      pos = end + 2;
    }
    if (expectContinue && !SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n")) return;
    std::string body = data.substr(headerEnd + 4);
    while (body.size() < length) {
      if (!WaitReadable(fd, -1)) return;
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      body.append(buf, static_cast<std::size_t>(n));
    }
    req.body = body.substr(0, length);
    const std::string path = req.path.substr(0, req.path.find('?'));
    Route route;
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(req);
      auto it = routes_.find(path);
      if (it != routes_.end()) {
        route = it->second;
      } else if (default_) {
        route = *default_;
      } else {
        route = Answer(404, "not found");
      }
    }
    arrived_.notify_all();
    switch (route.kind) {
      case Route::Kind::Close:
        return;
      case Route::Kind::NeverAnswer:
        WaitReadableUntilStop(fd);
        return;
      case Route::Kind::Answer:
        break;
    }
    if (route.delayMs > 0 && !Pause(route.delayMs)) return;
    std::string response = "HTTP/1.1 " + std::to_string(route.status) + " Status\r\n";
    response += "Content-Type: " + route.contentType + "\r\n";
    response += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += route.body;
    SendAll(fd, response);
  }

  // Holds the connection open, reading and dropping anything more, until the server stops
  // or the client goes away.
  void WaitReadableUntilStop(int fd) {
    char buf[256];
    while (WaitReadable(fd, -1)) {
      if (recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  }

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  bool stopped_ = false;
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::map<std::string, Route> routes_;
  std::optional<Route> default_;
  std::vector<Request> requests_;
  std::vector<std::thread> connections_;
};

}  // namespace testing_support
