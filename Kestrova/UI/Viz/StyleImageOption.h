#pragma once
// The description of one drawn marker or list image: its attributes
// (StyleImageOption), the set of them (StyleImageOptions) whose key names the
// image in every cache, whatever order the attributes came in, and a drawn
// image paired with its set (VizImage). Plain values.

#include <memory>
#include <string>
#include <vector>

#include "KestrovaViz/Models/LensType.h"
#include "Platform/UI/Drawing/Image.h"

class StyleImageOption {
public:
    enum class Kind {
        name,
        url,
        color,
        lens,
        id,
        filter,
        logo,
        processed,
        grayscale,
        selected,
        deselected,
        groupSelected,
        idle,
        back,
        letterDefault,
    };

    static StyleImageOption name(std::string value) { return StyleImageOption(Kind::name, std::move(value)); }
    static StyleImageOption url(std::string value) { return StyleImageOption(Kind::url, std::move(value)); }
    static StyleImageOption color(std::string value) { return StyleImageOption(Kind::color, std::move(value)); }
    static StyleImageOption lens(const viz::LensType& lens);
    static StyleImageOption id(std::string value) { return StyleImageOption(Kind::id, std::move(value)); }
    static StyleImageOption filter(std::string value) { return StyleImageOption(Kind::filter, std::move(value)); }
    static StyleImageOption logo() { return StyleImageOption(Kind::logo, {}); }
    static StyleImageOption processed() { return StyleImageOption(Kind::processed, {}); }
    static StyleImageOption grayscale() { return StyleImageOption(Kind::grayscale, {}); }
    static StyleImageOption selected() { return StyleImageOption(Kind::selected, {}); }
    static StyleImageOption deselected() { return StyleImageOption(Kind::deselected, {}); }
    static StyleImageOption groupSelected() { return StyleImageOption(Kind::groupSelected, {}); }
    static StyleImageOption idle() { return StyleImageOption(Kind::idle, {}); }
    static StyleImageOption back() { return StyleImageOption(Kind::back, {}); }
    static StyleImageOption letterDefault() { return StyleImageOption(Kind::letterDefault, {}); }

    Kind kind() const { return kind_; }
    // The option's part of an image key; payloads go in verbatim.
    std::string key() const;
    // Same case, whatever the payloads.
    bool isSameOption(const StyleImageOption& option) const { return kind_ == option.kind_; }

    // By key: `color("back")` equals `back`.
    friend bool operator==(const StyleImageOption& lhs, const StyleImageOption& rhs) { return lhs.key() == rhs.key(); }

private:
    // For a lens the payload is the lens's prefixed raw value, its whole key.
    StyleImageOption(Kind kind, std::string payload) : kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    std::string payload_;
};

class StyleImageOptions {
public:
    StyleImageOptions() = default;
    explicit StyleImageOptions(const std::vector<StyleImageOption>& options);
    // The separate option replaces any option of its kind in the list.
    StyleImageOptions(const std::vector<StyleImageOption>& options, const StyleImageOption& option);

    // Replaces every option of the new option's kind in place, or appends it.
    void set(const StyleImageOption& option);
    // The fragments sorted by code point and joined by "|".
    std::string key() const;

    std::vector<StyleImageOption> options;
};

struct VizImage {
    explicit VizImage(std::shared_ptr<ui::Image> image) : image(std::move(image)) {}
    VizImage(std::shared_ptr<ui::Image> image, const std::vector<StyleImageOption>& options)
        : image(std::move(image)), options(options) {}
    VizImage(std::shared_ptr<ui::Image> image, StyleImageOptions styleOptions)
        : image(std::move(image)), options(std::move(styleOptions)) {}

    void set(const StyleImageOption& option) { options.set(option); }
    void set(const std::vector<StyleImageOption>& list) {
        for (const auto& option : list) options.set(option);
    }

    std::shared_ptr<ui::Image> image;
    StyleImageOptions options;
};

template <>
struct std::hash<StyleImageOption> {
    std::size_t operator()(const StyleImageOption& option) const noexcept {
        return std::hash<std::string>()(option.key());
    }
};
