#include "Platform/Scene/Text.h"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <vector>

#include "Platform/Scene/Material.h"
#include "Platform/Scene/Private/SceneChanges.h"
#include "Platform/Scene/Private/TextRaster.h"

namespace scene {

namespace {

// The fonts texts are in, each once. Held weakly: a font goes with its last
// text (the entry is dropped as the table is next searched). Texts may be let
// go of on any thread that drops a scene, hence the lock.
std::shared_ptr<const ui::Font> sharedFont(const ui::Font& font) {
    // A size that is not a number equals no font, itself included.
    if (!(font == font)) return std::make_shared<const ui::Font>(font);
    static std::mutex mutex;
    static std::vector<std::weak_ptr<const ui::Font>> fonts;
    std::lock_guard lock(mutex);
    std::shared_ptr<const ui::Font> found;
    std::erase_if(fonts, [&](const std::weak_ptr<const ui::Font>& entry) {
        auto kept = entry.lock();
        if (!kept) return true;
        if (!found && *kept == font) found = std::move(kept);
        return false;
    });
    if (found) return found;
    auto made = std::make_shared<const ui::Font>(font);
    fonts.push_back(made);
    return made;
}

}  // namespace

std::shared_ptr<Text> Text::create(std::string string, float extrusionDepth) {
    auto text = std::make_shared<Text>(std::move(string), extrusionDepth);
    text->addDefaultMaterial();
    return text;
}

std::shared_ptr<Text> Text::create(const ui::AttributedString& string, float extrusionDepth) {
    auto text = create(string.string(), extrusionDepth);
    if (!string.runs().empty()) {
        const auto& attributes = string.runs().front().attributes();
        if (attributes.font) text->setFont(*attributes.font);
        if (attributes.foregroundColor) text->firstMaterial()->setDiffuseContents(*attributes.foregroundColor);
    }
    return text;
}

Text::Text(std::string string, float extrusionDepth)
    : string_(std::move(string)), extrusionDepth_(extrusionDepth), font_(sharedFont(ui::Font::systemFont(36))) {
    shape_ = Shape::text;
}

Text::~Text() = default;

void Text::setString(std::string string) {
    string_ = std::move(string);
    measured_ = false;
    raster_.reset();
    detail::shapeChanged();
    detail::transformsChanged();
}

void Text::setExtrusionDepth(float depth) {
    extrusionDepth_ = depth;
    measured_ = false;
    detail::shapeChanged();
    detail::transformsChanged();
}

void Text::setFont(const ui::Font& font) {
    font_ = sharedFont(font);
    measured_ = false;
    raster_.reset();
    detail::shapeChanged();
    detail::transformsChanged();
}

BoundingBox Text::boundingBox() const {
    if (measured_) return box_;
    measured_ = true;
    if (string_.empty()) {
        box_ = {};
        return box_;
    }
    std::istringstream lines(string_);
    std::string line;
    double width = 0;
    int count = 0;
    while (std::getline(lines, line)) {
        width = std::max(width, font_->widthOfText(line));
        ++count;
    }
    count = std::max(count, 1);
    const double ascent = font_->ascender();
    const double descent = -font_->descender();
    const double below = descent + (count - 1) * font_->lineHeight();
    box_ = {{0, static_cast<float>(-below), 0},
            {static_cast<float>(width), static_cast<float>(ascent), std::max(0.0f, extrusionDepth_)}};
    return box_;
}

}  // namespace scene
