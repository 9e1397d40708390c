// Small visual effects of the play screen: the pop of a path marker and the firework shower.
#pragma once
#include "platform/components.h"

namespace tw {

// Grows and fades its object's sprite once, then leaves it invisible.
class PopEffect : public Component {
 public:
  float duration = 0.5f;
  void start() override;
  void update() override;

 private:
  float age_ = 0;
  Color base_;
};

// Showers particles from its object along its downward axis, in the colours of its renderer's material.
class FireworkEffect : public Component {
 public:
  float duration = 2.5f;  // seconds of emission
  void update() override;

 private:
  float age_ = 0, spawnDebt_ = 0, burstTimer_ = 0;
};

// One of the ten firework looks, k from 1 to 10 ("firework1" ... "firework10").
ParticleMaterial fireworkMaterial(int k);

}  // namespace tw
