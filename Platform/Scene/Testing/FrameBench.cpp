#include "Platform/Scene/Testing/FrameBench.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QSemaphore>
#include <QThreadPool>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/Scene/Private/SceneRenderer.h"
#include "Platform/Scene/SceneView.h"
#include "Platform/Scene/SceneViewTesting.h"
#include "Platform/Scene/Text.h"
#include "Platform/UI/Drawing/GraphicsContext.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/QtSupport.h"

namespace scene::testing {

namespace {

struct Box {
    int left, top, right, bottom;
};

void drawInto(QPainter& painter, SceneView& view, double scale) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.scale(scale, scale);
    auto context = std::make_unique<ui::GraphicsContext::Impl>();
    context->painter = &painter;
    ui::GraphicsContext graphics(std::move(context));
    view.draw(graphics, view.bounds());
}

}  // namespace

struct FrameBench::Impl {
    double scale = 1;
    QImage canvas;
    // What the floor copies from.
    QImage source;
    std::vector<detail::DrawnItem> items;
    std::vector<Box> boxes;
    std::size_t discs = 0;
    std::size_t labels = 0;

    Box boxOf(const detail::DrawnItem& item) const {
        double left = item.x, top = item.y, right = item.x, bottom = item.y;
        if (item.kind == detail::DrawnItem::Kind::disc) {
            const double reachX = std::fabs(item.ux) + std::fabs(item.vx);
            const double reachY = std::fabs(item.uy) + std::fabs(item.vy);
            left -= reachX;
            right += reachX;
            top -= reachY;
            bottom += reachY;
        } else if (item.text) {
            const auto box = item.text->boundingBox();
            left += box.min.x * item.textScaleX;
            right += box.max.x * item.textScaleX;
            top -= box.max.y * item.textScaleY;
            bottom -= box.min.y * item.textScaleY;
        }
        const auto clampTo = [](double value, int limit) {
            return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
        };
        return {clampTo(std::floor(left), canvas.width()), clampTo(std::floor(top), canvas.height()),
                clampTo(std::ceil(right), canvas.width()), clampTo(std::ceil(bottom), canvas.height())};
    }
};

FrameBench::FrameBench(double width, double height, double scale) : impl_(std::make_unique<Impl>()) {
    impl_->scale = scale;
    impl_->canvas =
        ui::detail::makeCanvas(static_cast<int>(std::ceil(width * scale)), static_cast<int>(std::ceil(height * scale)));
    impl_->source = ui::detail::makeCanvas(impl_->canvas.width(), impl_->canvas.height());
    impl_->source.fill(QColor(40, 80, 160, 200));
}

FrameBench::~FrameBench() = default;

void FrameBench::drawView(SceneView& view) {
    // A frame the bench times is drawn, whatever the view kept of the one before.
    forgetKeptFrame(view);
    impl_->canvas.fill(Qt::transparent);
    QPainter painter(&impl_->canvas);
    drawInto(painter, view, impl_->scale);
}

void FrameBench::drawViewThroughPainter(SceneView& view) {
    forgetKeptFrame(view);
    impl_->canvas.fill(Qt::transparent);
    QPainter painter(&impl_->canvas);
    const int width = impl_->canvas.width(), height = impl_->canvas.height();
    // Adjacent rectangles would merge into one: the region leaves out the top-left pixel instead.
    painter.setClipRegion(QRegion(0, 0, width, height).subtracted(QRegion(0, 0, 1, 1)));
    drawInto(painter, view, impl_->scale);
}

void FrameBench::capture(SceneView& view) {
    impl_->items.clear();
    impl_->discs = impl_->labels = 0;
    for (auto& item : lastFrame(view)) {
        if (item.kind == detail::DrawnItem::Kind::disc && item.picture) {
            ++impl_->discs;
        } else if (item.kind == detail::DrawnItem::Kind::label && item.text) {
            ++impl_->labels;
        } else {
            continue;
        }
        impl_->items.push_back(std::move(item));
    }
    impl_->boxes.clear();
    for (const auto& item : impl_->items) impl_->boxes.push_back(impl_->boxOf(item));
}

void FrameBench::drawPeer() {
    impl_->canvas.fill(Qt::transparent);
    QPainter painter(&impl_->canvas);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& item : impl_->items) {
        painter.setOpacity(item.alpha);
        if (item.kind == detail::DrawnItem::Kind::disc) {
            painter.setTransform(QTransform(item.ux, item.uy, item.vx, item.vy, item.x, item.y));
            painter.drawImage(QRectF(-1, -1, 2, 2), item.picture->data().image);
            continue;
        }
        painter.resetTransform();
        QFont font = ui::detail::qt(item.text->font());
        font.setPointSizeF(item.text->font().pointSize() * item.textScaleY);
        painter.setFont(font);
        painter.setPen(ui::detail::qt(item.colour));
        const double lineHeight = item.text->font().lineHeight() * item.textScaleY;
        double baseline = item.y;
        std::istringstream lines(item.text->string());
        std::string line;
        while (std::getline(lines, line)) {
            painter.drawText(QPointF(item.x, baseline), ui::detail::qs(line));
            baseline += lineHeight;
        }
    }
}

void FrameBench::drawPeerOnOneThread() {
    // Qt splits work across its global pool only when called from outside the pool: on one of its threads, all of
    // the peer's drawing stays on that thread while the caller waits.
    QSemaphore done;
    QThreadPool::globalInstance()->start([this, &done] {
        drawPeer();
        done.release();
    });
    done.acquire();
}

void FrameBench::drawFloor() {
    impl_->canvas.fill(Qt::transparent);
    auto* out = reinterpret_cast<std::uint32_t*>(impl_->canvas.bits());
    const auto* in = reinterpret_cast<const std::uint32_t*>(impl_->source.constBits());
    const std::ptrdiff_t stride = impl_->canvas.bytesPerLine() / 4;
    for (const Box& box : impl_->boxes) {
        if (box.right <= box.left) continue;
        const std::size_t bytes = static_cast<std::size_t>(box.right - box.left) * 4;
        for (int y = box.top; y < box.bottom; ++y) {
            std::memcpy(out + y * stride + box.left, in + y * stride + box.left, bytes);
        }
    }
}

std::size_t FrameBench::labelsRasterised(SceneView& view) { return testing::labelsRasterised(view); }

std::size_t FrameBench::subtreesPassedOver(SceneView& view) { return testing::subtreesPassedOver(view); }

std::size_t FrameBench::discs() const { return impl_->discs; }
std::size_t FrameBench::labels() const { return impl_->labels; }

std::vector<std::uint32_t> FrameBench::pixels() const {
    std::vector<std::uint32_t> all;
    all.reserve(static_cast<std::size_t>(impl_->canvas.width()) * static_cast<std::size_t>(impl_->canvas.height()));
    for (int y = 0; y < impl_->canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(impl_->canvas.constScanLine(y));
        all.insert(all.end(), row, row + impl_->canvas.width());
    }
    return all;
}

int FrameBench::width() const { return impl_->canvas.width(); }

std::uint64_t FrameBench::canvasHash() const {
    std::uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < impl_->canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(impl_->canvas.constScanLine(y));
        for (int x = 0; x < impl_->canvas.width(); ++x) hash = (hash ^ row[x]) * 1099511628211ull;
    }
    return hash;
}

bool FrameBench::save(const char* path) const { return impl_->canvas.save(QString::fromUtf8(path), "PNG"); }

}  // namespace scene::testing
