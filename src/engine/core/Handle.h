// Weak references to nodes and components: a handle to an object that has been destroyed
// reads as empty, so stale references between blocks, items and balls are harmless.
#pragma once

#include <memory>

namespace engine {

/// A token that lives exactly as long as the object it belongs to is alive.
class LifeToken {
 public:
  LifeToken() : token_(std::make_shared<char>(0)) {}
  LifeToken(const LifeToken&) : token_(std::make_shared<char>(0)) {}  // copies get their own life
  LifeToken& operator=(const LifeToken&) { return *this; }

  /// Ends the life: every handle to the owner reads as empty from now on.
  void End() { token_.reset(); }
  bool Alive() const { return token_ != nullptr; }
  std::weak_ptr<char> Watch() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

/// Non-owning reference to a node or component; empty once its target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) { Reset(target); }
  template <class U>
  Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

  void Reset(T* target = nullptr) {
    ptr_ = target;
    life_ = target ? target->Life().Watch() : std::weak_ptr<char>();
  }

  /// The target, or nullptr if it was never set or has been destroyed.
  T* Get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Handle& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  template <class U>
  friend class Handle;
  T* ptr_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace engine
