#pragma once
// Conversions between the UI layer's values and Qt's, and the shared parts of
// text layout. Private to Platform/UI: nothing outside the platform includes it.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Drawing/BezierPath.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"

class QPainter;
class QPaintDevice;

namespace ui::detail {

// A still asset read but not yet decoded: its bytes, their format and the size its header gives. Decoded once,
// when its pixels are first asked for (pixels() below), and shared by every image made over it.
struct EncodedPixels {
    QByteArray bytes;
    QByteArray format;
    QSize size;
    std::once_flag decoded;
    QImage image;
};

struct ImageData {
    QImage image;  // empty while `encoded` waits to be decoded: read the pixels through pixels()
    double scale = 1.0;
    Image::RenderingMode mode = Image::RenderingMode::automatic;
    std::vector<std::shared_ptr<Image>> frames;
    double duration = 0;
    // The asset an image read by name came from; empty for any other.
    std::string assetName;
    std::shared_ptr<EncodedPixels> encoded;
};

// The image's pixels, decoded first where they were not yet. From any thread. Inside the UI layer only: what
// the testing library draws it drew itself, never an asset still to be decoded.
const QImage& pixels(const ImageData& data);
inline const QImage& pixels(const Image& image) { return pixels(image.data()); }

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string ss(const QString& s) { return s.toStdString(); }
inline QPointF qt(Point p) { return {p.x, p.y}; }
inline QSizeF qt(Size s) { return {s.width, s.height}; }
inline QRectF qt(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
inline QTransform qt(const AffineTransform& t) { return QTransform(t.a, t.b, t.c, t.d, t.tx, t.ty); }
inline AffineTransform fromQt(const QTransform& t) { return {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}; }
// Inline, as the conversions above: the testing library and the web engine's module convert values too, and
// this header's functions are not exported from the UI layer.
inline QColor qt(const Color& c) {
    return QColor::fromRgbF(
        static_cast<float>(std::clamp(c.red, 0.0, 1.0)), static_cast<float>(std::clamp(c.green, 0.0, 1.0)),
        static_cast<float>(std::clamp(c.blue, 0.0, 1.0)), static_cast<float>(std::clamp(c.alpha, 0.0, 1.0)));
}
QPainterPath qt(const BezierPath& path);
inline QFont qt(const Font& font) {
    QFont f(qs(font.familyName()));
    f.setPointSizeF(font.pointSize() > 0 ? font.pointSize() : 1);
    f.setWeight(static_cast<QFont::Weight>(font.weightValue()));
    f.setItalic(font.isItalic());
    // Unhinted design metrics keep widths independent of the pixel grid and scale.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

// Pixels per inch of every image we paint on: 72, so a font's point size is its
// size in our points, whatever the screen's DPI.
inline QImage makeCanvas(int width, int height, bool opaque = false) {
    QImage image(std::max(1, width), std::max(1, height),
                 opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    // 72 dpi: 2835 dots per metre rounds back to exactly 72.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    image.fill(opaque ? Qt::white : Qt::transparent);
    return image;
}
// The device text is measured against (72 dpi, like the canvases).
QPaintDevice* measuringDevice();

// Lines of text after wrapping, truncation and alignment, in points from the
// top-left of the text box.
struct LaidOutLine {
    QString text;
    int start = 0;   // UTF-16 offset of the line's first code unit in the source text
    int length = 0;  // UTF-16 code units of the source it shows
    double x = 0;
    double y = 0;  // top of the line
    double width = 0;
    double ascent = 0;
    double height = 0;
};
// The text as the text layout must see it: it breaks lines only at line separators, so each line feed becomes
// one (both are one UTF-16 unit, so ranges over the text still hold).
QString withLineSeparators(const QString& text);

struct LaidOutText {
    std::vector<LaidOutLine> lines;
    Size size;
};
LaidOutText layoutText(const QString& text, const QFont& font, double width, int numberOfLines,
                       LineBreakMode lineBreakMode, TextAlignment alignment);
void drawLaidOutText(QPainter& painter, const LaidOutText& text, const QFont& font, const QColor& color, Point origin);

// Registers the fonts in the resource folder's "Fonts" once per process.
void registerBundledFonts();

}  // namespace ui::detail

namespace ui {
struct GraphicsContext::Impl {
    QPainter* painter = nullptr;
    // What a view drawn now can show, in device pixels: within the clipping views it is drawn in. Unset: the whole
    // device.
    std::optional<Rect> shown;
    // The painter's whole device, in its pixels.
    Rect deviceArea() const;
};
}  // namespace ui
