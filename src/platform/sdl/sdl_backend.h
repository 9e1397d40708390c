// The real window: renders every frame, takes mouse and touch, plays sound through SDL2_mixer.
#pragma once
#include <memory>

#include "platform/backend.h"

namespace tw {

std::unique_ptr<Backend> makeSdlBackend(Engine& engine);

}  // namespace tw
