#include "Platform/UI/Drawing/ImageSource.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "Platform/UI/Private/PixelBudget.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {
namespace {

// The graphic control blocks of a GIF stream, one entry per image in stream order; nothing when the bytes
// are not a GIF. A truncated stream keeps the frames read so far.
std::optional<std::vector<ImageSource::GIFProperties>> gifFrameTimes(const std::vector<std::uint8_t>& data) {
    if (data.size() < 13 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') return std::nullopt;
    std::vector<ImageSource::GIFProperties> frames;
    std::size_t at = 13;
    auto colourTable = [](std::uint8_t flags) -> std::size_t {
        return (flags & 0x80) ? 3u * (1u << ((flags & 0x07) + 1)) : 0;
    };
    at += colourTable(data[10]);
    auto skipSubBlocks = [&] {
        while (at < data.size()) {
            std::size_t length = data[at];
            at += 1 + length;
            if (length == 0) return;
        }
    };
    // Below zero while no delay is waiting for its frame. Not an optional: gcc 12 takes its reads for uninitialised.
    double pendingDelay = -1;
    while (at < data.size()) {
        std::uint8_t introducer = data[at++];
        if (introducer == 0x3B) break;
        if (introducer == 0x21) {
            if (at >= data.size()) break;
            std::uint8_t label = data[at++];
            if (label == 0xF9 && at + 5 < data.size() && data[at] >= 4) {
                int centiseconds = data[at + 2] | (data[at + 3] << 8);
                pendingDelay = centiseconds / 100.0;
            }
            skipSubBlocks();
        } else if (introducer == 0x2C) {
            if (at + 9 > data.size()) break;
            std::uint8_t flags = data[at + 8];
            at += 9 + colourTable(flags);
            at += 1;  // the LZW code size
            skipSubBlocks();
            ImageSource::GIFProperties properties;
            if (pendingDelay >= 0) {
                properties.unclampedDelayTime = pendingDelay;
                properties.delayTime = pendingDelay < 0.011 ? 0.1 : pendingDelay;
            }
            frames.push_back(properties);
            pendingDelay = -1;
        } else {
            break;
        }
    }
    return frames;
}

}  // namespace

std::shared_ptr<ImageSource> ImageSource::create(const std::vector<std::uint8_t>& data) {
    if (data.empty()) return nullptr;
    QByteArray array(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&array);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) return nullptr;
    std::vector<std::shared_ptr<Image>> frames;
    detail::PixelBudget budget;
    bool anyDecoded = false;
    QImage frame;
    // Each frame's size is checked before it is decoded, and what it took after.
    if (!budget.fits(reader.size())) return nullptr;
    while (reader.read(&frame)) {
        if (!budget.spend(frame.size())) return nullptr;
        std::shared_ptr<Image> made;
        if (!frame.isNull()) {
            auto pixels = std::make_shared<detail::ImageData>();
            pixels->image = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            made = std::make_shared<Image>(std::move(pixels));
            anyDecoded = true;
        }
        frames.push_back(std::move(made));
        if (!reader.supportsAnimation() || !reader.canRead()) break;
        if (!budget.fits(reader.size())) return nullptr;
    }
    // A damaged file can pass the format check and still hold no frame that decodes.
    if (!anyDecoded) return nullptr;
    auto gif = gifFrameTimes(data);
    if (gif && gif->size() > frames.size()) gif->resize(frames.size());
    return std::make_shared<ImageSource>(std::move(frames), std::move(gif));
}

ImageSource::ImageSource(std::vector<std::shared_ptr<Image>> frames, std::optional<std::vector<GIFProperties>> gif)
    : frames_(std::move(frames)), gif_(std::move(gif)) {}

std::shared_ptr<Image> ImageSource::imageAtIndex(std::size_t index) const {
    return index < frames_.size() ? frames_[index] : nullptr;
}

std::optional<ImageSource::GIFProperties> ImageSource::gifPropertiesAtIndex(std::size_t index) const {
    if (!gif_ || index >= gif_->size()) return std::nullopt;
    return (*gif_)[index];
}

}  // namespace ui
