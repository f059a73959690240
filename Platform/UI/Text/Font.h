#pragma once
// A font face at a point size, with its line metrics. Faces come only from font
// files registered with the process (the app's bundled fonts are registered on
// first use), so text measures the same on every machine. A plain value.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

class PLATFORM_UI_API Font {
public:
    enum class Weight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };
    // The platform's text styles for dynamic type.
    enum class TextStyle {
        largeTitle,
        title1,
        title2,
        title3,
        headline,
        subheadline,
        body,
        callout,
        footnote,
        caption1,
        caption2
    };

    // The face registered under `name` (a file's base name or the font's own
    // PostScript or full name), or nullopt when no such face is registered.
    static std::optional<Font> named(const std::string& name, double size);
    // The system font: the bundled Inter faces.
    static Font systemFont(double size, Weight weight = Weight::regular);
    static Font boldSystemFont(double size) { return systemFont(size, Weight::bold); }
    static Font italicSystemFont(double size);
    // The system font at the size of a text style for the user's text size.
    static Font preferredFont(TextStyle style);
    static double preferredPointSize(TextStyle style);
    // `font` grown or shrunk for the user's text size as `style` scales from its
    // default size (the font metrics of a text style); no upper limit.
    static Font scaledFont(TextStyle style, const Font& font);
    // The user's text-size setting as a step from the default (0): -3 … +3, and
    // the accessibility sizes up to +8.
    static int contentSizeStep();
    static void setContentSizeStep(int step);

    // Registers one font file for the process; its face answers to the file's
    // base name as well as to its own names. False (with a console line) when
    // the file is unreadable or no font.
    static bool registerFontFile(const std::filesystem::path& path);
    // Registers font bytes; the face answers to its own names and to `alias` when given.
    static bool registerFontData(const std::vector<std::uint8_t>& bytes, const std::string& alias = {});
    static bool isRegistered(const std::string& name);
    // Every name a face answers to, sorted.
    static std::vector<std::string> registeredNames();

    const std::string& fontName() const { return name_; }
    const std::string& familyName() const { return family_; }
    double pointSize() const { return size_; }
    bool isItalic() const { return italic_; }
    int weightValue() const { return weight_; }  // 100–900
    Font withSize(double size) const {
        Font f = *this;
        f.size_ = size;
        return f;
    }

    // Metrics in points, from the face's own tables.
    double ascender() const;
    double descender() const;  // negative, below the baseline
    double lineHeight() const;
    double leading() const;
    double capHeight() const;
    double xHeight() const;
    // The width of one line of text (no wrapping).
    double widthOfText(const std::string& text) const;

    bool operator==(const Font&) const = default;

    Font(std::string name, std::string family, int weight, bool italic, double size)
        : name_(std::move(name)), family_(std::move(family)), weight_(weight), italic_(italic), size_(size) {}

private:
    std::string name_;
    std::string family_;
    int weight_ = 400;
    bool italic_ = false;
    double size_ = 17;
};

}  // namespace ui
