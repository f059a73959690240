#include "Platform/UI/Text/FacePreparation.h"

#include <QImage>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <tuple>

#include "Platform/UI/App/Window.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Private/WindowHost.h"
#include "Platform/UI/Views/Label.h"

namespace ui {

namespace {

// The letters, digits and marks most text shows; a glyph outside them is rasterised when first drawn, as before.
constexpr const char* commonText = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,:;!?'\"()-/&@%+";

// The positions within a device pixel the font engines keep a glyph's pixels for.
constexpr int glyphPhases = 4;

// Face, size, slant and pixels per point: font engines and their glyphs are the process's, whichever window drew.
using FaceKey = std::tuple<std::string, double, bool, double>;

std::set<FaceKey>& prepared() {
    static std::set<FaceKey> faces;
    return faces;
}

std::function<void(const Font&, double)>& observer() {
    static std::function<void(const Font&, double)> heard;
    return heard;
}

// The pixels per point the window's canvas is painted at: glyphs are cached for the scale they are drawn at.
double canvasScale(const Window& window) {
    auto* host = detail::hostOf(window);
    if (!host || window.bounds().width() <= 0) return 0;
    const double scale = host->canvasScale();
    return std::ceil(window.bounds().width() * scale) / window.bounds().width();
}

// Draws the face at `next`, then has the one after it drawn once the window's frame has gone first.
void prepareFrom(std::weak_ptr<Window> weak, std::shared_ptr<const std::vector<Font>> faces, std::size_t next) {
    auto window = weak.lock();
    if (!window || !window->isVisible() || next >= faces->size()) return;
    const double scale = canvasScale(*window);
    if (scale <= 0) return;
    const Font& face = (*faces)[next];
    if (prepared().insert({face.fontName(), face.pointSize(), face.isItalic(), scale}).second) {
        if (observer()) observer()(face, scale);
        // Drawn as a label draws on the window's canvas (an opaque one), so the same glyph cache fills. Unhinted
        // glyphs are cached for each quarter of a device pixel they start at, and a text may start a glyph at any
        // of them: the line is drawn once at each, a quarter of a pixel apart.
        auto label = Label::create(commonText);
        label->setFont(face);
        const Size size = label->intrinsicContentSize();
        label->setFrame({0, 0, size.width, size.height});
        ImageRenderer(size, scale, true).image([&](GraphicsContext& context) {
            for (int phase = 0; phase < glyphPhases; ++phase) {
                context.save();
                context.translate(phase / (glyphPhases * scale), 0);
                label->render(context);
                context.restore();
            }
        });
    }
    afterFrame(weak, [weak, faces, next] { prepareFrom(weak, faces, next + 1); });
}

}  // namespace

void prepareFacesToDraw(const std::shared_ptr<Window>& window, std::vector<Font> faces) {
    if (!window || faces.empty()) return;
    std::weak_ptr<Window> weak = window;
    auto shared = std::make_shared<const std::vector<Font>>(std::move(faces));
    afterFrame(weak, [weak, shared] { prepareFrom(weak, shared, 0); });
}

namespace testing {
void setFacePreparationObserver(std::function<void(const Font&, double)> heard) { observer() = std::move(heard); }
}  // namespace testing

}  // namespace ui
