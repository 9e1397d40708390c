// A seedable uniform random source, the same sequence on every platform for one seed.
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
