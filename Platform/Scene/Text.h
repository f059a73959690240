#pragma once
// Flat or extruded text in the node's x-y plane: the first line's baseline
// runs along +x from the origin and further lines go down (−y). One unit is
// one point of the font, so text is usually scaled down by its node. The
// renderer draws it screen-aligned, as crisp text at the size it appears.
// Not for rich text: one font and one colour per text.

#include <memory>
#include <string>

#include "Platform/Scene/Geometry.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Text/Font.h"

namespace scene {

namespace detail {
struct TextRaster;
struct TextAccess;
}  // namespace detail

class PLATFORM_UI_API Text final : public Geometry {
public:
    // Lines are separated by "\n".
    static std::shared_ptr<Text> create(std::string string, float extrusionDepth);
    // The attributed string's text; its first run's font and foreground
    // colour (where set) become the text's font and its material's colour.
    // Text is drawn in one font and colour.
    static std::shared_ptr<Text> create(const ui::AttributedString& string, float extrusionDepth);

    const std::string& string() const { return string_; }
    void setString(std::string string);
    float extrusionDepth() const { return extrusionDepth_; }
    void setExtrusionDepth(float depth);
    // The system font at 36 points unless set.
    const ui::Font& font() const { return *font_; }
    void setFont(const ui::Font& font);

    // From the font's measures: x from 0 to the longest line's width, y from
    // the last line's descent to the first line's ascent, z over the extrusion.
    BoundingBox boundingBox() const override;

    Text(std::string string, float extrusionDepth);
    ~Text() override;

private:
    friend struct detail::TextAccess;

    std::string string_;
    float extrusionDepth_;
    // Texts in one font share it: a globe's thousand labels come in a font or two.
    std::shared_ptr<const ui::Font> font_;
    mutable bool measured_ = false;
    mutable BoundingBox box_;
    // The renderer's picture of the text, kept with it so a frame finds a
    // thousand labels' pictures without looking them up; dropped whenever
    // what the text looks like changes.
    mutable std::unique_ptr<detail::TextRaster> raster_;
};

}  // namespace scene
