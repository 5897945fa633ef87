#include "app/Platform.h"

#include "engine/core/World.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"

namespace app {
namespace {
engine::Services* g_services = nullptr;

engine::Services& Fallback() {
  static engine::FakeServices fakes = engine::MakeFakeServices();
  return fakes.services;
}
}  // namespace

void Platform::Install(engine::Services* services, engine::World& world) {
  g_services = services;
  // The world delivers the callbacks of the set installed with it.
  world.AddFrameHook([services, &world] { services->Tick(world.Time().unscaledDeltaTime); });
}

void Platform::Uninstall() {
  g_services = nullptr;
}
void Platform::Restore(engine::Services* previous) {
  g_services = previous;
}
engine::Services& Platform::Get() {
  return g_services ? *g_services : Fallback();
}
engine::Services* Platform::Installed() {
  return g_services;
}

}  // namespace app
