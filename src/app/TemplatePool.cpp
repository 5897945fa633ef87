/*
 * Looks among this pool's own built templates first and then asks the shared builders; the pool
 * owns the node it returns.
 */
#include "app/TemplatePool.h"

namespace app {

const engine::Node* TemplatePool::Get(const std::string& name) {
  if (auto it = built_.find(name); it != built_.end()) return it->second.get();
  auto b = Builders().find(name);
  if (b == Builders().end()) return nullptr;
  auto node = b->second();
  const engine::Node* raw = node.get();
  built_[name] = std::move(node);
  return raw;
}

}  // namespace app
