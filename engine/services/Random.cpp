#include "engine/services/Random.h"

#include <random>

namespace eng {

namespace {
// Seeded from the system until a test or the host seeds it.
std::mt19937& source() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}
}  // namespace

std::uint32_t random() {
    return static_cast<std::uint32_t>(source()());
}

void seedRandom(std::uint32_t seed) {
    source().seed(seed);
}

int randomInt(int low, int high) {
    if (high <= low) return low;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    return static_cast<int>(low + static_cast<std::int64_t>(random() % span));
}

}  // namespace eng
