// The one uniform random source of the game. Every draw goes through it, so a test
// that seeds it gets the same sequence every run.
#pragma once

#include <cstdint>
#include <limits>

namespace eng {

// A uniform 32-bit value.
std::uint32_t random();
// Restarts the sequence; the same seed always gives the same sequence.
void seedRandom(std::uint32_t seed);
// Uniform in [low, high] (both included) by modulo, as the game's draws are specified;
// low when high < low.
int randomInt(int low, int high);

// A standard UniformRandomBitGenerator over the same source, for std::shuffle.
class RandomEngine {
  public:
    using result_type = std::uint32_t;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() const { return random(); }
};

inline RandomEngine randomEngine() {
    return {};
}

}  // namespace eng
