/*
 * Turns a label's settings into attributed text and maps its alignments to and from numbers. An
 * alignment's raw value doubles as its offset rate, so the setters keep position and alignment in
 * step, while the horizontal alignment also sets the paragraph alignment in the text attributes.
 * Wrapping splits the text at spaces, fills lines greedily up to the byte limit, then passes the
 * joined lines through the same attribute path as unwrapped text.
 */
#include "KestrovaViz/Models/SceneLabel.h"

#include <algorithm>
#include <vector>

namespace viz {

// Left gives -1, a shift of one full label width; center gives half a width and right none. The
// return after the switch serves only values outside the enumerators.
float rawValue(SceneLabelHorizontalTextAlignment alignment) {
    switch (alignment) {
    case SceneLabelHorizontalTextAlignment::left: return -1.0f;
    case SceneLabelHorizontalTextAlignment::center: return -0.5f;
    case SceneLabelHorizontalTextAlignment::right: return 0.0f;
    }
    return 0.0f;
}

float offsetRate(SceneLabelHorizontalTextAlignment alignment) { return rawValue(alignment); }

ui::TextAlignment textAlignment(SceneLabelHorizontalTextAlignment alignment) {
    switch (alignment) {
    case SceneLabelHorizontalTextAlignment::left: return ui::TextAlignment::left;
    case SceneLabelHorizontalTextAlignment::center: return ui::TextAlignment::center;
    case SceneLabelHorizontalTextAlignment::right: return ui::TextAlignment::right;
    }
    return ui::TextAlignment::right;
}

// Exact float comparison works here because -1, -0.5 and 0 are all represented exactly; a value
// such as -0.49 matches nothing.
std::optional<SceneLabelHorizontalTextAlignment> horizontalTextAlignmentFromRawValue(float value) {
    for (auto alignment : {SceneLabelHorizontalTextAlignment::left, SceneLabelHorizontalTextAlignment::center,
                           SceneLabelHorizontalTextAlignment::right})
        if (rawValue(alignment) == value) return alignment;
    return std::nullopt;
}

float rawValue(SceneLabelVerticalTextAlignment alignment) {
    switch (alignment) {
    case SceneLabelVerticalTextAlignment::up: return 0.0f;
    case SceneLabelVerticalTextAlignment::center: return -0.5f;
    case SceneLabelVerticalTextAlignment::down: return -1.0f;
    }
    return 0.0f;
}

float offsetRate(SceneLabelVerticalTextAlignment alignment) { return rawValue(alignment); }

std::optional<SceneLabelVerticalTextAlignment> verticalTextAlignmentFromRawValue(float value) {
    for (auto alignment : {SceneLabelVerticalTextAlignment::up, SceneLabelVerticalTextAlignment::center,
                           SceneLabelVerticalTextAlignment::down})
        if (rawValue(alignment) == value) return alignment;
    return std::nullopt;
}

std::optional<SceneLabelType> sceneLabelTypeFromRawValue(std::int64_t value) {
    switch (value) {
    case 0: return SceneLabelType::normal;
    case 1: return SceneLabelType::title;
    case 2: return SceneLabelType::subtitle;
    default: return std::nullopt;
    }
}

// The default alignments, up and right, both have the raw value 0, so the zero offset rates
// already agree with them without a setter call.
SceneLabel::SceneLabel() : font(ui::Font::systemFont(40)), fontColor(ui::Color::whiteColor()) {}

void SceneLabel::setVerticalTextAlignment(SceneLabelVerticalTextAlignment alignment) {
    verticalTextAlignment_ = alignment;
    verticalOffsetRate = offsetRate(alignment);
}

void SceneLabel::setHorizontalTextAlignment(SceneLabelHorizontalTextAlignment alignment) {
    horizontalTextAlignment_ = alignment;
    horizontalOffsetRate = offsetRate(alignment);
}

ui::TextAttributes SceneLabel::textAttributes() const {
    ui::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = fontColor;
    ui::ParagraphStyle paragraph;
    paragraph.alignment = textAlignment(horizontalTextAlignment_);
    attributes.paragraphStyle = paragraph;
    if (tracking) attributes.kern = static_cast<double>(*tracking);
    return attributes;
}

std::optional<ui::AttributedString> SceneLabel::attributedText(const std::string& string) const {
    return ui::AttributedString(string, textAttributes());
}

// With a limit of 5, "ab cd efg" becomes "ab cd" and "efg": 2 + 2 fits, then 5 + 3 does not. The
// early returns leave `numberOfLines` as it was.
std::optional<ui::AttributedString> SceneLabel::wrappedText() {
    if (!text) return std::nullopt;
    if (maxCharCountPerRow == noWrapping || maxCharCountPerRow == 0) return attributedText(*text);
    // A limit beyond the signed range is as good as no limit on any real text.
    const auto limit = static_cast<std::int64_t>(std::min<std::uint64_t>(
        maxCharCountPerRow, static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));

    std::vector<std::string> words;
    std::string::size_type start = 0;
    for (;;) {
        const auto space = text->find(' ', start);
        // Consecutive spaces yield empty words, and an empty text yields one empty word, so
        // `lines` ends up with at least one entry.
        words.push_back(text->substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }

    std::vector<std::string> lines;
    std::optional<std::string> current;
    for (const auto& word : words) {
        const auto w = static_cast<std::int64_t>(word.size());
        const auto c = current ? static_cast<std::int64_t>(current->size()) : 0;
        if (!current) {
            // The first word of a line is taken whatever its length. If it exceeds the limit, the
            // sum below fails for every following word, so it still stands alone.
            current = word;
        } else if (w > limit) {
            // An overlong word closes the open line and takes its own; clearing `current` makes
            // the next word start afresh.
            lines.push_back(*current);
            lines.push_back(word);
            current.reset();
        } else if (c + w <= limit) {
            // The joining space is not counted, so a line can reach limit + 1 bytes.
            *current += ' ';
            *current += word;
        } else {
            lines.push_back(*current);
            current = word;
        }
    }
    if (current) lines.push_back(*current);
    numberOfLines = static_cast<std::int64_t>(lines.size());

    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines[i];
    }
    return attributedText(joined);
}

}  // namespace viz
