#pragma once
// The renderer's picture of a text geometry, kept on the text itself.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Scene/Private/TransformedBlit.h"
#include "Platform/Scene/Text.h"

namespace scene::detail {

struct TextRaster {
    // What the picture was drawn in and at: the colour and the scale.
    std::uint32_t colour = 0;  // premultiplied ARGB, opaque
    double pixelsPerUnit = 0;
    // Only the inked part of the whole picture (and a transparent pixel round
    // it), from this corner of it: most of a label's box is empty, and a
    // thousand labels a frame are blended pixel by pixel.
    int offsetX = 0;
    int offsetY = 0;
    int width = 0;
    int height = 0;
    // Text in one colour is kept as coverage, a byte a pixel: `colour` times
    // coverage gives back exactly the pixels drawn. Anything else (coloured
    // glyphs) keeps its premultiplied pixels.
    PackedCoverage coverage;
    std::vector<std::uint32_t> pixels;
    // Which batch of drawings still to be blended reads the picture: the
    // renderer draws that batch before it lets the picture go.
    std::uint64_t pendingStamp = 0;
    // The pictures drawn before this one at other sizes, the latest first (a
    // few at most): a label whose size swings to and fro, as a globe dragged
    // back and forth makes it, goes back to one of them instead of being
    // drawn again.
    std::unique_ptr<TextRaster> earlier;
};

struct TextAccess {
    static std::unique_ptr<TextRaster>& raster(const Text& text) { return text.raster_; }
};

}  // namespace scene::detail
