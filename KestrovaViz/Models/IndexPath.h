#pragma once
// The address of a placed account in the render-ready model: section = its
// group's position among the display groups, row = its position in the group.

#include <compare>
#include <cstdint>

#include "KestrovaViz/Export.h"

namespace viz {

struct KESTROVA_VIZ_API IndexPath {
    std::int64_t section = 0;
    std::int64_t row = 0;

    static constexpr IndexPath make(std::int64_t row, std::int64_t section) { return IndexPath{section, row}; }
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

}  // namespace viz
