/*
 * Advances a simulated ad before running the queue, so callbacks it queues can arrive in the same
 * frame.
 */
#include "engine/services/Services.h"

#include "engine/services/DesktopAdService.h"

namespace engine {

void Services::Tick(double realDt) {
  if (simulatedAd) simulatedAd->Update(realDt);
  if (mainThread) mainThread->RunPending();
}

bool Services::SimulatedVideoOnScreen() const {
  return simulatedAd && simulatedAd->IsPlaying();
}

}  // namespace engine
