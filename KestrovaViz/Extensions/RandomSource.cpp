#include "KestrovaViz/Extensions/RandomSource.h"

namespace viz {

RandomSource::RandomSource() : engine_(std::random_device{}()) {}

RandomSource::RandomSource(std::uint64_t seed) : engine_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}

std::uint32_t RandomSource::next() { return static_cast<std::uint32_t>(engine_()); }

std::uint32_t RandomSource::uniform(std::uint32_t bound) {
    if (bound == 0) return 0;
    // Rejects the top values that would make the lower results more likely.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-bound) % bound;
    for (;;) {
        const std::uint32_t value = next();
        if (value >= threshold) return value % bound;
    }
}

}  // namespace viz
