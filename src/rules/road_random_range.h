// Ranges drawn the way the authoring tools draw them: one uniform value per draw, the upper bound excluded.
#pragma once

#include "rules/random.h"

namespace tw::road {

// An integer in [min, max): min + floor(value * (max - min)), kept below max. Draws one value even for a
// range of one; returns min when max <= min.
inline int randomRange(Random& random, int min, int max) {
  const float v = random.value();
  if (max <= min) return min;
  const int k = min + static_cast<int>(v * static_cast<float>(max - min));
  return k < max ? k : max - 1;
}

// A float in [min, max).
inline float randomRange(Random& random, float min, float max) { return min + random.value() * (max - min); }

}  // namespace tw::road
