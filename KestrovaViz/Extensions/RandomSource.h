#pragma once
// The library's uniform 32-bit random source. Each user owns its own (no
// shared state, so layouts can run on any queue), and a seeded source makes a
// random layout or shuffle reproducible.

#include <cstdint>
#include <random>

#include "KestrovaViz/Export.h"

namespace viz {

class KESTROVA_VIZ_API RandomSource final {
public:
    // Seeded from the system's entropy source.
    RandomSource();
    explicit RandomSource(std::uint64_t seed);

    // Any 32-bit value, each equally likely.
    std::uint32_t next();
    // A value in [0, bound), each equally likely (no modulo bias); 0 for a
    // bound of 0.
    std::uint32_t uniform(std::uint32_t bound);

private:
    std::mt19937 engine_;
};

}  // namespace viz
