#pragma once
// Colours from integer red, green and blue values, as three components or one
// 0xRRGGBB number: every fixed colour of the sphere's style is written so.
// Pure functions, safe on any queue.

#include <cstdint>

#include "KestrovaViz/Export.h"
#include "Platform/UI/Drawing/Color.h"

namespace viz {

// Components 0–255, opaque. A component out of range is a programming error:
// builds with assertions stop on it ("Invalid red component", …); others clamp it.
KESTROVA_VIZ_API ui::Color colorFromComponents(std::int64_t red, std::int64_t green, std::int64_t blue);
// Components divided by 255 unchecked.
KESTROVA_VIZ_API ui::Color colorFromComponents(std::int64_t red, std::int64_t green, std::int64_t blue, double alpha);
// 0xRRGGBB; bits above bit 23 and the sign are ignored.
KESTROVA_VIZ_API ui::Color colorFromRGB(std::int64_t rgb);
KESTROVA_VIZ_API ui::Color colorFromRGB(std::int64_t rgb, double alpha);

}  // namespace viz
