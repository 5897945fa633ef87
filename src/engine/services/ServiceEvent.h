// A service's event: handlers subscribe, get an id back and unsubscribe by that id, so a
// game object that goes away simply drops its subscription. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// One event of a platform service, raised on the main thread.
template <typename... Args>
class ServiceEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  /// Adds a handler; returns the id to unsubscribe with (never 0).
  int Subscribe(Handler handler) {
    const int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }

  /// Removes a handler; unknown ids are ignored.
  void Unsubscribe(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
  }

  /// Calls every handler in subscription order. A handler removed by an earlier one
  /// during the same raise is not called; one added during it waits for the next raise.
  void Raise(const Args&... args) const {
    std::vector<int> ids;
    ids.reserve(handlers_.size());
    for (const auto& h : handlers_) ids.push_back(h.first);
    for (int id : ids) {
      auto it = std::find_if(handlers_.begin(), handlers_.end(),
                             [id](const auto& h) { return h.first == id; });
      if (it == handlers_.end()) continue;
      Handler handler = it->second;  // copy: the handler may unsubscribe itself
      if (handler) handler(args...);
    }
  }

  /// Number of handlers subscribed.
  std::size_t HandlerCount() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace engine
