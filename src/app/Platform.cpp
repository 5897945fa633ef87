/*
 * Keeps one set of services per world and chooses between the installed set and fakes built on
 * first request. Installing also hooks the world's frame loop, which passes callbacks on to
 * whichever set is current.
 */
#include "app/Platform.h"

#include "engine/core/World.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"

namespace app {
namespace {

// The services of one world.
struct WorldServices : engine::WorldExtension {
  engine::Services* installed = nullptr;
  std::unique_ptr<engine::Services> owned;
  std::unique_ptr<engine::FakeServices> fakes;  // made when asked for with none installed
  bool hooked = false;                          // the world delivers the installed callbacks

  engine::Services& Get() {
    // An installed set wins even if fakes were already made; those are kept and serve again after
    // Uninstall.
    if (installed) return *installed;
    if (!fakes) fakes = std::make_unique<engine::FakeServices>(engine::MakeFakeServices());
    return fakes->services;
  }
};

void Hook(WorldServices& slot, engine::World& world) {
  // One hook per world is enough, because it reads the installed pointer anew each frame. A second
  // hook would tick the set twice per frame.
  if (slot.hooked) return;
  slot.hooked = true;
  // Once per frame, the callbacks of whatever set is installed then.
  world.AddFrameHook([&slot, &world] {
    if (slot.installed) slot.installed->Tick(world.Time().unscaledDeltaTime);
  });
}

}  // namespace

void Platform::Install(engine::Services* services, engine::World& world) {
  auto& slot = world.Ext<WorldServices>();
  slot.installed = services;
  slot.owned.reset();
  Hook(slot, world);
}

void Platform::Install(std::unique_ptr<engine::Services> services, engine::World& world) {
  auto& slot = world.Ext<WorldServices>();
  // The raw pointer is taken before the move, which leaves the parameter null.
  slot.installed = services.get();
  slot.owned = std::move(services);
  Hook(slot, world);
}

void Platform::Uninstall(engine::World& world) {
  // FindExt is used so that a world without services does not gain a slot just to be cleared.
  if (auto* slot = world.FindExt<WorldServices>()) {
    slot->installed = nullptr;
    slot->owned.reset();
  }
}

engine::Services& Platform::Get() {
  return Of(*engine::World::Current());
}

engine::Services& Platform::Of(engine::World& world) {
  return world.Ext<WorldServices>().Get();
}

engine::Services* Platform::Installed(engine::World& world) {
  auto* slot = world.FindExt<WorldServices>();
  return slot ? slot->installed : nullptr;
}

}  // namespace app
