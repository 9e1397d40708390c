// Marker pop and firework effects.
#include "game/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"

namespace tw {

// Animates two effects by frame time: a marker that swells while it fades, and a firework made of
// a falling shower and round bursts. Both ask the engine for another frame only while something
// still changes, so a finished effect stops requesting them. The pop needs start to have stored
// the sprite's colour before update fades it; the firework draws its colours from the renderer's
// material, such as fireworkMaterial returns.
void PopEffect::start() {
  if (auto* s = gameObject().getComponent<SpriteRenderer>()) base_ = s->color;
}

void PopEffect::update() {
  // Tested before the age grows, so the step that passes `duration` still runs: t is capped at 1,
  // leaving scale 1.3 and alpha 0.
  if (age_ > duration) return;
  engine().requestFrame();
  age_ += static_cast<float>(engine().deltaTime);
  float t = std::min(1.0f, age_ / duration);
  // The square root makes growth quick at first: at t = 0.25 the scale is already 0.875 on its way
  // from 0.45 to 1.3.
  float s = 0.45f + 0.85f * std::sqrt(t);
  gameObject().scale = {s, s, 1};
  if (auto* sr = gameObject().getComponent<SpriteRenderer>()) sr->color.a = base_.a * (1.0f - t);
}

void FireworkEffect::update() {
  auto* pr = gameObject().getComponent<ParticleRenderer>();
  if (!pr) return;
  float dt = static_cast<float>(engine().deltaTime);
  age_ += dt;
  for (auto& p : pr->particles) {
    p.age += dt;
    // Gravity, then drag, then the move with the new velocity. Particles spawned further down
    // first move in the next update.
    p.velocity.y -= 3.0f * dt;
    p.velocity = p.velocity * (1.0f - 0.6f * dt);
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(pr->particles, [](const Particle& p) { return p.age >= p.life; });
  // An empty palette must not emit, because `pick` needs at least one colour to index.
  bool emitting = age_ <= duration && !pr->material.colors.empty();
  if (emitting || !pr->particles.empty()) engine().requestFrame();
  if (!emitting) return;
  Random& rnd = engine().random;
  const auto& colors = pr->material.colors;
  auto pick = [&] { return colors[std::min<std::size_t>(colors.size() - 1, rnd.value() * colors.size())]; };
  // A steady shower from the emitter, falling into view...
  spawnDebt_ += dt * 90.0f;
  // The fraction carries over between frames: at 60 frames a second each adds 1.5, so one and two
  // particles alternate.
  for (; spawnDebt_ >= 1; spawnDebt_ -= 1) {
    Particle p;
    p.position = gameObject().position + Vec3{rnd.range(-3.0f, 3.0f), 0, rnd.range(-0.5f, 0.5f)};
    p.velocity = {rnd.range(-0.8f, 0.8f), -rnd.range(2.0f, 4.5f), 0};
    p.color = pick();
    p.life = rnd.range(2.0f, 3.2f);
    p.size = rnd.range(0.12f, 0.22f);
    pr->particles.push_back(p);
  }
  // ...and round bursts that open inside the view.
  burstTimer_ -= dt;
  // The timer is reset, not topped up, so a long frame gives one burst and not several.
  if (burstTimer_ <= 0) {
    burstTimer_ = 0.45f;
    Vec3 c = gameObject().position + Vec3{rnd.range(-2.0f, 2.0f), rnd.range(-6.5f, -3.5f), 0};
    Color col = pick();
    for (int i = 0; i < 36; ++i) {
      // 36 sparks stand 10 degrees apart, sharing one colour but not one speed.
      float a = 2.0f * 3.14159265f * i / 36.0f;
      float speed = rnd.range(1.6f, 2.4f);
      Particle p;
      p.position = c;
      p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
      p.color = col;
      p.life = rnd.range(1.0f, 1.5f);
      p.size = 0.16f;
      pr->particles.push_back(p);
    }
  }
}

ParticleMaterial fireworkMaterial(int k) {
  static const std::vector<std::vector<Color>> palettes = {
      {{1, 0.35f, 0.35f, 1}, {1, 0.8f, 0.3f, 1}, {1, 1, 1, 1}},                       // red and gold
      {{0.3f, 0.7f, 1, 1}, {0.6f, 0.9f, 1, 1}, {1, 1, 1, 1}},                         // ice blue
      {{0.4f, 0.95f, 0.45f, 1}, {0.95f, 1, 0.4f, 1}},                                 // lime
      {{1, 0.45f, 0.8f, 1}, {0.8f, 0.5f, 1, 1}, {1, 0.85f, 0.95f, 1}},                // candy
      {{1, 0.6f, 0.1f, 1}, {1, 0.9f, 0.2f, 1}},                                       // sunset
      {{0.55f, 0.45f, 1, 1}, {0.35f, 0.85f, 1, 1}},                                   // night
      {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.4f, 1}, {0.3f, 0.5f, 1, 1}, {1, 1, 0.3f, 1}},  // rainbow
      {{1, 0.95f, 0.6f, 1}, {1, 1, 1, 1}},                                            // gold glitter
      {{0.2f, 0.95f, 0.85f, 1}, {0.4f, 0.6f, 1, 1}},                                  // sea
      {{1, 0.5f, 0.3f, 1}, {1, 0.3f, 0.55f, 1}, {1, 0.8f, 0.5f, 1}},                  // coral
  };
  // `k` counts from 1 and the upper limit must match the number of palettes; 12 becomes 10, in the
  // name as well.
  k = std::clamp(k, 1, 10);
  return {"firework" + std::to_string(k), palettes[k - 1]};
}

}  // namespace tw
