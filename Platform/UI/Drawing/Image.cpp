#include "Platform/UI/Drawing/Image.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <list>
#include <map>
#include <mutex>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Drawing/ImagePreparation.h"
#include "Platform/UI/Private/PixelBudget.h"
#include "Platform/UI/Private/QtSupport.h"

namespace ui {

namespace {

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
std::filesystem::path& folderOverride() {
    static std::filesystem::path p;
    return p;
}
// Every named image still held, and the most recently named small ones, held here too (the newest first). Under
// the folder's mutex.
struct NamedImages {
    std::map<std::string, std::weak_ptr<Image>> shared;
    std::list<std::shared_ptr<Image>> recent;
    std::size_t recentBytes = 0;
};
NamedImages& namedImages() {
    static NamedImages images;
    return images;
}

// What an image's pixels take once decoded, every frame of an animated one.
std::size_t decodedBytes(const Image& image) {
    const std::size_t frames = std::max<std::size_t>(1, image.frames().size());
    return static_cast<std::size_t>(image.pixelWidth()) * static_cast<std::size_t>(image.pixelHeight()) * 4 * frames;
}

// Puts a small image first among the recent ones; answers those that no longer fit, to be released outside the
// lock.
std::vector<std::shared_ptr<Image>> keepRecent(NamedImages& images, const std::shared_ptr<Image>& image) {
    std::vector<std::shared_ptr<Image>> dropped;
    const std::size_t bytes = decodedBytes(*image);
    if (bytes > smallAssetBytes) return dropped;
    auto& recent = images.recent;
    if (auto found = std::find(recent.begin(), recent.end(), image); found != recent.end()) {
        recent.splice(recent.begin(), recent, found);
        return dropped;
    }
    recent.push_front(image);
    images.recentBytes += bytes;
    while (images.recentBytes > recentAssetsBytes) {
        images.recentBytes -= decodedBytes(*recent.back());
        dropped.push_back(std::move(recent.back()));
        recent.pop_back();
    }
    return dropped;
}

std::shared_ptr<Image> make(const QImage& image, double scale) {
    auto data = std::make_shared<detail::ImageData>();
    data->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    data->scale = scale > 0 ? scale : 1.0;
    return std::make_shared<Image>(std::move(data));
}

// The format the bytes' own signature names. A reader left to decide from the content loads every image
// plugin there is to ask each whether it can read them (the SVG plugin and its library among them), and so does
// one told the format unless it is also told not to guess (`readOnly`); told both, it goes to the one decoder.
// Empty for any other signature: the reader then decides as before.
QByteArray signedFormat(const QByteArray& head) {
    if (head.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    if (head.startsWith("\xff\xd8\xff")) return "jpeg";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return "gif";
    return {};
}

// A reader of `format` alone: PNG's decoder is Qt's own, and only a format that has a plugin loads that one.
void readOnly(QImageReader& reader, const QByteArray& format) {
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
}

// Reads every frame of the stream; an animated GIF keeps its frames and delays. Null when the frames
// together pass the pixel budget.
std::shared_ptr<Image> decode(QIODevice& device, double scale) {
    QImageReader reader(&device);
    if (auto format = signedFormat(device.peek(8)); !format.isEmpty()) readOnly(reader, format);
    else reader.setDecideFormatFromContent(true);
    detail::PixelBudget budget;
    if (reader.supportsAnimation() && reader.imageCount() > 1) {
        std::vector<std::shared_ptr<Image>> frames;
        double duration = 0;
        QImage frame;
        // Each frame's size is checked before it is decoded, and what it took after.
        if (!budget.fits(reader.size())) return nullptr;
        while (reader.read(&frame)) {
            if (!budget.spend(frame.size())) return nullptr;
            frames.push_back(make(frame, scale));
            // A GIF delay of 0 shows as 0.1 s in browsers and on the phone.
            int delay = reader.nextImageDelay();
            duration += (delay > 0 ? delay : 100) / 1000.0;
            if (!reader.canRead()) break;
            if (!budget.fits(reader.size())) return nullptr;
        }
        if (frames.empty()) return nullptr;
        return Image::animated(std::move(frames), duration);
    }
    QImage image;
    if (!budget.fits(reader.size()) || !reader.read(&image) || image.isNull() || !budget.spend(image.size())) {
        return nullptr;
    }
    return make(image, scale);
}

// A still PNG or JPEG asset whose header gives a size within the budget, its pixels left to be decoded when
// first asked for; null for anything else, which is decoded at once.
std::shared_ptr<Image> decodedLater(const QByteArray& bytes, double scale) {
    const QByteArray format = signedFormat(bytes.left(8));
    if (format != "png" && format != "jpeg") return nullptr;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    readOnly(reader, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || !detail::PixelBudget().fits(size)) return nullptr;
    auto encoded = std::make_shared<detail::EncodedPixels>();
    encoded->bytes = bytes;
    encoded->format = format;
    encoded->size = size;
    auto data = std::make_shared<detail::ImageData>();
    data->scale = scale > 0 ? scale : 1.0;
    data->encoded = std::move(encoded);
    return std::make_shared<Image>(std::move(data));
}

}  // namespace

namespace detail {

const QImage& pixels(const ImageData& data) {
    if (!data.encoded) return data.image;
    EncodedPixels& encoded = *data.encoded;
    std::call_once(encoded.decoded, [&encoded] {
        QBuffer buffer(&encoded.bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        readOnly(reader, encoded.format);
        QImage image;
        if (reader.read(&image) && image.size() == encoded.size) {
            encoded.image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        } else {
            // Its header read well when it was named, so the image keeps the size it has shown with since.
            platform::consoleLine("Image: an asset's pixels could not be decoded; it shows blank");
            encoded.image = makeCanvas(encoded.size.width(), encoded.size.height());
        }
        encoded.bytes = QByteArray();
    });
    return encoded.image;
}

}  // namespace detail

Image::Image(std::shared_ptr<detail::ImageData> data) : data_(std::move(data)) {}
Image::~Image() = default;

std::filesystem::path Image::resourceFolder() {
    std::lock_guard lock(folderMutex());
    if (!folderOverride().empty()) return folderOverride();
    return platform::Bundle::main().bundlePath();
}

void Image::setResourceFolder(const std::filesystem::path& folder) {
    NamedImages dropped;
    std::lock_guard lock(folderMutex());
    folderOverride() = folder;
    std::swap(namedImages(), dropped);
}

std::shared_ptr<Image> Image::named(const std::string& name) {
    // Asset names come from code, but keep them inside the resource folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos) return nullptr;
    std::vector<std::shared_ptr<Image>> dropped;
    {
        std::lock_guard lock(folderMutex());
        auto& images = namedImages();
        if (auto found = images.shared.find(name); found != images.shared.end()) {
            if (auto cached = found->second.lock()) {
                dropped = keepRecent(images, cached);
                return cached;
            }
        }
    }
    auto root = resourceFolder();
    struct Candidate {
        const char* suffix;
        double scale;
    };
    static const Candidate candidates[] = {{"@2x.png", 2}, {"@3x.png", 3}, {".png", 1},
                                           {".jpg", 1},    {".jpeg", 1},   {".gif", 1}};
    for (const auto& folder : {root, root / "Images"}) {
        for (auto& c : candidates) {
            auto path = folder / (name + c.suffix);
            if (!std::filesystem::is_regular_file(path)) continue;
            QFile file(QString::fromStdString(path.string()));
            if (!file.open(QIODevice::ReadOnly)) continue;
            // Read whole now, so an image decoded later does not depend on the file staying where it was.
            QByteArray bytes = file.readAll();
            auto image = decodedLater(bytes, c.scale);
            if (!image) {
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                image = decode(buffer, c.scale);
            }
            if (image) {
                image->data_->assetName = name;
                std::lock_guard lock(folderMutex());
                auto& images = namedImages();
                // Another thread may have named it meanwhile: the first one read stays the one shared.
                if (auto earlier = images.shared[name].lock()) image = std::move(earlier);
                else images.shared[name] = image;
                dropped = keepRecent(images, image);
                return image;
            }
        }
    }
    return nullptr;
}

std::shared_ptr<Image> Image::fromData(const std::vector<std::uint8_t>& bytes, double scale) {
    if (bytes.empty()) return nullptr;
    QByteArray array(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&array);
    buffer.open(QIODevice::ReadOnly);
    return decode(buffer, scale);
}

std::shared_ptr<Image> Image::fromFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    auto stem = path.stem().string();
    double scale = stem.ends_with("@3x") ? 3 : stem.ends_with("@2x") ? 2 : 1;
    return decode(file, scale);
}

std::shared_ptr<Image> Image::animated(std::vector<std::shared_ptr<Image>> frames, double duration) {
    if (frames.empty()) return nullptr;
    auto data = std::make_shared<detail::ImageData>(*frames.front()->data_);
    data->frames = std::move(frames);
    data->duration = duration;
    return std::make_shared<Image>(std::move(data));
}

std::shared_ptr<Image> Image::filled(Size size, const Color& color, double scale) {
    auto image = detail::makeCanvas(std::max(1, static_cast<int>(std::ceil(size.width * scale))),
                                    std::max(1, static_cast<int>(std::ceil(size.height * scale))));
    image.fill(detail::qt(color));
    return make(image, scale);
}

// The size an asset's header gave stands for its pixels whether they are decoded yet or not, so asking for it
// never races the decoding.
Size Image::size() const { return {pixelWidth() / data_->scale, pixelHeight() / data_->scale}; }
double Image::scale() const { return data_->scale; }
int Image::pixelWidth() const { return data_->encoded ? data_->encoded->size.width() : data_->image.width(); }
int Image::pixelHeight() const { return data_->encoded ? data_->encoded->size.height() : data_->image.height(); }
Image::RenderingMode Image::renderingMode() const { return data_->mode; }
const std::vector<std::shared_ptr<Image>>& Image::frames() const { return data_->frames; }
double Image::duration() const { return data_->duration; }

const std::string& Image::assetName() const { return data_->assetName; }

std::shared_ptr<Image> Image::withRenderingMode(RenderingMode mode) const {
    auto data = std::make_shared<detail::ImageData>(*data_);
    data->mode = mode;
    return std::make_shared<Image>(std::move(data));
}

std::shared_ptr<Image> Image::tinted(const Color& color) const {
    QImage out = detail::pixels(*data_).copy();
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(out.rect(), detail::qt(color));
    painter.end();
    auto data = std::make_shared<detail::ImageData>(*data_);
    data->encoded.reset();
    data->image = out;
    data->mode = RenderingMode::alwaysOriginal;
    data->frames.clear();
    return std::make_shared<Image>(std::move(data));
}

Color Image::pixelColor(int x, int y) const {
    const QImage& pixels = detail::pixels(*data_);
    if (!pixels.valid(x, y)) return Color::clearColor();
    QColor c = pixels.pixelColor(x, y);
    return Color::rgba(c.redF(), c.greenF(), c.blueF(), c.alphaF());
}

std::vector<std::uint8_t> Image::pngData() const {
    QByteArray array;
    QBuffer buffer(&array);
    buffer.open(QIODevice::WriteOnly);
    if (!detail::pixels(*data_).save(&buffer, "PNG")) return {};
    return {array.begin(), array.end()};
}

std::vector<std::uint8_t> Image::jpegData(double quality) const {
    QByteArray array;
    QBuffer buffer(&array);
    buffer.open(QIODevice::WriteOnly);
    int q = static_cast<int>(std::clamp(quality, 0.0, 1.0) * 100);
    if (!detail::pixels(*data_).convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", q)) return {};
    return {array.begin(), array.end()};
}

bool Image::writePNG(const std::filesystem::path& path) const {
    return detail::pixels(*data_).save(QString::fromStdString(path.string()), "PNG");
}

// Only a still asset waits to be decoded: an animated one's frames are decoded as it is read.
void prepareImageToDraw(const Image& image) { detail::pixels(image); }

void prepareNamedImagesToDraw(std::vector<std::string> names) {
    if (names.empty()) return;
    platform::DispatchQueue::global(platform::DispatchQueue::QoS::utility).async([names = std::move(names)] {
        for (const auto& name : names)
            if (auto image = Image::named(name)) prepareImageToDraw(*image);
    });
}

}  // namespace ui
