// Sound through OpenAL Soft. Only this folder includes OpenAL. Opening fails quietly (and
// fast) when the machine has no sound output; the caller then keeps the world silent.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace engine {

/// Opens the default output device; nullptr, with the reason in *why, when there is none.
std::shared_ptr<AudioDevice> OpenOpenAlDevice(std::string* why = nullptr);

}  // namespace engine
