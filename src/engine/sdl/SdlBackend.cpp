/*
 * Hands the options to SdlWindowBackend::Open and returns its result as a Backend.
 */
#include "engine/sdl/SdlBackend.h"

#include "engine/sdl/SdlWindowBackend.h"

namespace engine {

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options, SdlOpenError& error) {
  return SdlWindowBackend::Open(options, error);
}

}  // namespace engine
