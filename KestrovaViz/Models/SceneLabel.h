#pragma once
// The description of one text label beside an account's marker: its text,
// font, colour and letter spacing, how the text breaks into lines (a limit in
// UTF-8 bytes per line), the scale of its geometry, where it stands relative
// to its marker and whether it hides behind the globe, and its kind. The style
// model makes labels, the renderer turns them into text nodes and the default
// style places those nodes. Not for drawing text itself.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "KestrovaViz/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Text/TextAttributes.h"

namespace viz {

// Where the label runs from its anchor: its offset rate is the raw value.
enum class SceneLabelHorizontalTextAlignment { left, center, right };
enum class SceneLabelVerticalTextAlignment { up, center, down };
enum class SceneLabelType { normal = 0, title = 1, subtitle = 2 };

KESTROVA_VIZ_API float rawValue(SceneLabelHorizontalTextAlignment alignment);
KESTROVA_VIZ_API float offsetRate(SceneLabelHorizontalTextAlignment alignment);
KESTROVA_VIZ_API ui::TextAlignment textAlignment(SceneLabelHorizontalTextAlignment alignment);
// Exactly -1, -0.5 or 0; any other number gives none.
KESTROVA_VIZ_API std::optional<SceneLabelHorizontalTextAlignment> horizontalTextAlignmentFromRawValue(float rawValue);
KESTROVA_VIZ_API float rawValue(SceneLabelVerticalTextAlignment alignment);
KESTROVA_VIZ_API float offsetRate(SceneLabelVerticalTextAlignment alignment);
// Exactly 0, -0.5 or -1; any other number gives none.
KESTROVA_VIZ_API std::optional<SceneLabelVerticalTextAlignment> verticalTextAlignmentFromRawValue(float rawValue);
KESTROVA_VIZ_API std::optional<SceneLabelType> sceneLabelTypeFromRawValue(std::int64_t rawValue);

class KESTROVA_VIZ_API SceneLabel {
public:
    static constexpr std::uint64_t noWrapping = std::numeric_limits<std::uint64_t>::max();

    static std::shared_ptr<SceneLabel> create() { return std::make_shared<SceneLabel>(); }
    SceneLabel();
    SceneLabel(const SceneLabel&) = delete;
    SceneLabel& operator=(const SceneLabel&) = delete;
    virtual ~SceneLabel() = default;

    std::optional<std::string> text;
    // Bytes of UTF-8 per line; all ones and 0 mean no wrapping.
    std::uint64_t maxCharCountPerRow = noWrapping;
    ui::Font font;
    ui::Color fontColor;
    float scale = 0.01f;
    // Letter spacing in points, applied as kerning.
    std::optional<float> tracking;
    bool hideLabelInBackground = true;
    // Shifts as fractions of the label's scaled height and width.
    float verticalOffsetRate = 0;
    float horizontalOffsetRate = 0;
    // Further shifts, multiplied by the scale of the node holding the label.
    float verticalOffset = 0;
    float horizontalOffset = 0;
    SceneLabelType type = SceneLabelType::normal;
    // The number of lines the last wrapping produced.
    std::int64_t numberOfLines = 1;

    // Setting an alignment also sets the matching offset rate; a rate set
    // directly afterwards stays until the alignment is set again.
    SceneLabelVerticalTextAlignment verticalTextAlignment() const { return verticalTextAlignment_; }
    virtual void setVerticalTextAlignment(SceneLabelVerticalTextAlignment alignment);
    SceneLabelHorizontalTextAlignment horizontalTextAlignment() const { return horizontalTextAlignment_; }
    virtual void setHorizontalTextAlignment(SceneLabelHorizontalTextAlignment alignment);

    // Built afresh on every read: font, colour, paragraph alignment, and the
    // kerning while `tracking` is set.
    virtual ui::TextAttributes textAttributes() const;
    virtual std::optional<ui::AttributedString> attributedText(const std::string& text) const;
    // The text broken into lines at spaces, words never split; none without a
    // text. Wrapping also records the line count in `numberOfLines`, so one
    // label must not be wrapped on two threads at once.
    virtual std::optional<ui::AttributedString> wrappedText();

private:
    SceneLabelVerticalTextAlignment verticalTextAlignment_ = SceneLabelVerticalTextAlignment::up;
    SceneLabelHorizontalTextAlignment horizontalTextAlignment_ = SceneLabelHorizontalTextAlignment::right;
};

}  // namespace viz
