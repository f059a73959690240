#pragma once
// Uniformly random orders: `shuffle` rearranges a collection in place,
// `shuffled` returns a new vector. Every permutation is equally likely; the
// caller's random source decides which one, so a seeded source repeats it.

#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

#include "KestrovaViz/Extensions/RandomSource.h"

namespace viz {

// Forward Fisher-Yates: draws once per index but the last, with the remaining
// count as the bound; an empty or one-element collection draws nothing.
// Collections of more than 4,294,967,295 elements are left unchanged.
template <typename Collection>
void shuffle(Collection& collection, RandomSource& random) {
    using std::begin;
    using std::end;
    const auto count = static_cast<std::uint64_t>(std::distance(begin(collection), end(collection)));
    if (count < 2 || count > UINT32_MAX) return;
    auto current = begin(collection);
    for (std::uint64_t k = 0; k + 1 < count; ++k, ++current) {
        const auto remaining = static_cast<std::uint32_t>(count - k);
        const auto d = random.uniform(remaining);
        if (d != 0) {
            using std::swap;
            swap(*current, *std::next(current, d));
        }
    }
}

template <typename Sequence>
auto shuffled(const Sequence& sequence, RandomSource& random) {
    using std::begin;
    using std::end;
    std::vector<typename std::iterator_traits<decltype(begin(sequence))>::value_type> copy(begin(sequence),
                                                                                           end(sequence));
    shuffle(copy, random);
    return copy;
}

}  // namespace viz
