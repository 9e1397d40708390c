// The program's random sources, the same sequence on every platform and compiler for one seed: the engine's
// uniform source and the level generators' seeded streams.
#pragma once
#include <cstdint>

namespace tw {

// splitmix64: advances `state` and turns it into a well-spread 64-bit value. Every random stream of the
// program (this source, the level generators' seeds and their xoshiro state) starts from it.
constexpr std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed) { state_ = seed_ = seed; }
  // The seed last set, so a run can start a fresh stream that repeats the one this source began with.
  std::uint64_t seed() const { return seed_; }
  // Uniform in [0, 1).
  float value() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
  // Uniform in [lo, hi).
  float range(float lo, float hi) { return lo + (hi - lo) * value(); }

 private:
  std::uint64_t next() { return splitmix64(state_); }
  std::uint64_t state_;
  std::uint64_t seed_;
};

}  // namespace tw

namespace tw::content {

// Derives an independent seed from a seed and a stream number (pack, job, ...).
inline std::uint64_t mixSeed(std::uint64_t seed, std::uint64_t stream) {
  std::uint64_t s = seed ^ (stream * 0xD1B54A32D192ED03ull);
  splitmix64(s);
  return splitmix64(s);
}

// xoshiro256**, seeded through splitmix64.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) {
    for (auto& word : s_) word = splitmix64(seed);
  }

  std::uint64_t next() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
  }

  // Uniform integer in [0, bound), bound > 0 (multiply-shift, bias below 2^-32 for our small bounds).
  int below(int bound) { return static_cast<int>(((next() >> 32) * static_cast<std::uint64_t>(bound)) >> 32); }

  // True with probability percent / 100.
  bool chance(int percent) { return below(100) < percent; }

 private:
  static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4];
};

}  // namespace tw::content
