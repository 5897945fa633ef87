/*
 * Gives each world its own slot for a set of services, held as a world extension. Installing fills
 * the slot, either borrowing the set or owning it, and a frame hook on the world then ticks
 * whichever set is installed. Lookups with nothing installed fall back to fakes, created once and
 * kept, which the hook does not tick.
 */
#include "engine/services/Platform.h"

#include "engine/core/World.h"
#include "engine/services/FakeServices.h"
#include "engine/services/Services.h"

namespace engine {
namespace {

// The services of one world.
struct WorldServices : WorldExtension {
  Services* installed = nullptr;
  std::unique_ptr<Services> owned;
  std::unique_ptr<FakeServices> fakes;  // made when asked for with none installed
  bool hooked = false;                  // the world delivers the installed callbacks

  Services& Get() {
    if (installed) return *installed;
    if (!fakes) fakes = std::make_unique<FakeServices>(MakeFakeServices());
    return fakes->services;
  }
};

void Hook(WorldServices& slot, World& world) {
  // The hook stays registered after an uninstall, so adding another on the next install would tick
  // the services twice a frame.
  if (slot.hooked) return;
  slot.hooked = true;
  // Once per frame, the callbacks of whatever set is installed then.
  world.AddFrameHook([&slot, &world] {
    if (slot.installed) slot.installed->Tick(world.Time().unscaledDeltaTime);
  });
}

}  // namespace

void Platform::Install(Services* services, World& world) {
  auto& slot = world.Ext<WorldServices>();
  // The set is only borrowed here: the caller must keep it alive until it is replaced or
  // uninstalled, as the frame hook uses this pointer.
  slot.installed = services;
  slot.owned.reset();
  Hook(slot, world);
}

void Platform::Install(std::unique_ptr<Services> services, World& world) {
  auto& slot = world.Ext<WorldServices>();
  // Read before the move below, which empties the pointer.
  slot.installed = services.get();
  slot.owned = std::move(services);
  Hook(slot, world);
}

void Platform::Uninstall(World& world) {
  if (auto* slot = world.FindExt<WorldServices>()) {
    slot->installed = nullptr;
    slot->owned.reset();
  }
}

Services& Platform::Get() {
  return Of(*World::Current());
}

Services& Platform::Of(World& world) {
  return world.Ext<WorldServices>().Get();
}

Services* Platform::Installed(World& world) {
  auto* slot = world.FindExt<WorldServices>();
  return slot ? slot->installed : nullptr;
}

}  // namespace engine
