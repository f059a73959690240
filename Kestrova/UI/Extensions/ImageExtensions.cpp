/*
 * Loads GIF bytes from memory, a file address or the package and turns them into one animated
 * image. The address and name loaders only find and read the bytes; both then pass through
 * gifImageWithData, which makes the image source and gives it to animatedImageWithSource. That
 * step repeats frames in proportion to their delays. The delay rule and the divisor arithmetic are
 * separate functions, and the first guarantees the second positive input.
 */
#include "Kestrova/UI/Extensions/ImageExtensions.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "Platform/Core/Console.h"
#include "Platform/Network/URL.h"

namespace {
constexpr const char* gifLoaderTag = "AnimatedImage:";

// No value when the file cannot be opened. An empty file gives an empty vector, which still counts
// as read, so gifImageWithData decides about it.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}
}  // namespace

std::shared_ptr<ui::Image> gifImageWithData(const std::vector<std::uint8_t>& data) {
    auto source = ui::ImageSource::create(data);
    if (!source) {
        platform::consoleLine("image doesn't exist");
        return nullptr;
    }
    return animatedImageWithSource(*source);
}

std::shared_ptr<ui::Image> gifImageWithURL(const std::string& gifUrl) {
    auto url = platform::URL::fromString(gifUrl);
    // Text without a scheme ends here even if it parses, so the scheme can be dereferenced below.
    if (!url || !url->scheme()) {
        platform::consoleLine("image named \"" + gifUrl + "\" doesn't exist");
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    // Any other scheme leaves the bytes unset and takes the same exit as an unreadable file.
    if (*url->scheme() == "file") bytes = readFile(url->path());
    if (!bytes) {
        platform::consoleLine("image named \"" + gifUrl + "\" into NSData");
        return nullptr;
    }
    return gifImageWithData(*bytes);
}

std::shared_ptr<ui::Image> gifImageWithName(const std::string& name, const platform::Bundle& bundle) {
    auto path = bundle.path(name, "gif");
    if (!path) {
        platform::consoleLine(std::string(gifLoaderTag) + " This image named \"" + name + "\" does not exist");
        return nullptr;
    }
    auto bytes = readFile(path->string());
    if (!bytes) {
        platform::consoleLine(std::string(gifLoaderTag) + " Cannot turn image named \"" + name + "\" into NSData");
        return nullptr;
    }
    return gifImageWithData(*bytes);
}

std::shared_ptr<ui::Image> loadGifImage(const std::string& name) { return gifImageWithName(name); }

double delayForGIFProperties(const std::optional<ui::ImageSource::GIFProperties>& properties) {
    double delay = 0.1;
    if (properties && properties->unclampedDelayTime) {
        double value = *properties->unclampedDelayTime;
        if (value == 0 && properties->delayTime) value = *properties->delayTime;
        delay = value;
    } else if (properties && properties->delayTime) {
        delay = *properties->delayTime;
    }
    // The floor turns an unclamped 0.04 s into 0.1 s and leaves 0.25 s alone. It also keeps each
    // delay at 100 ms or more, so the divisor used for repeating frames is never zero.
    return delay < 0.1 ? 0.1 : delay;
}

double delayForImageAtIndex(std::size_t index, const ui::ImageSource& source) {
    return delayForGIFProperties(source.gifPropertiesAtIndex(index));
}

std::shared_ptr<ui::Image> animatedImageWithSource(const ui::ImageSource& source) {
    // A frame that cannot be decoded is left out with its delay, so the others keep their share of the time.
    std::vector<std::shared_ptr<ui::Image>> frames;
    // Runs parallel to frames: both grow only after the decode check, so the same index means the
    // same frame.
    std::vector<std::int64_t> delays;
    for (std::size_t index = 0; index < source.count(); ++index) {
        auto frame = source.imageAtIndex(index);
        if (!frame) continue;
        frames.push_back(std::move(frame));
        // Truncated to whole milliseconds; the nudge keeps a delay such as 0.57 s from reading as 569 ms.
        delays.push_back(static_cast<std::int64_t>(delayForImageAtIndex(index, source) * 1000.0 + 1e-6));
    }
    std::int64_t total = 0;
    for (auto delay : delays) total += delay;
    // Delays of 100, 250 and 100 ms have the divisor 50, so the frames are listed 2, 5 and 2
    // times: 9 entries over 0.45 s, 0.05 s each.
    auto divisor = gcdForArray(delays);
    std::vector<std::shared_ptr<ui::Image>> entries;
    for (std::size_t index = 0; index < frames.size(); ++index) {
        // The copies share one image, but delays with little in common make long lists: 100 and
        // 101 ms give 201 entries.
        for (std::int64_t copy = 0; copy < delays[index] / divisor; ++copy) entries.push_back(frames[index]);
    }
    return ui::Image::animated(std::move(entries), total / 1000.0);
}

std::int64_t gcdForArray(const std::vector<std::int64_t>& array) {
    if (array.empty()) return 1;
    auto gcd = array.front();
    for (auto value : array) gcd = gcdForPair(value, gcd);
    return gcd;
}

std::int64_t gcdForPair(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
    if (!a || !b) return b ? *b : (a ? *a : 0);
    auto larger = *a;
    auto smaller = *b;
    if (larger < smaller) std::swap(larger, smaller);
    // Delays are at least 100 ms, so no zero divisor reaches this; guard anyway.
    if (smaller == 0) return larger;
    // Euclid's algorithm: 250 and 100 leave 50, then 100 and 50 leave 0, so the result is 50.
    while (true) {
        auto remainder = larger % smaller;
        if (remainder == 0) return smaller;
        larger = smaller;
        smaller = remainder;
    }
}
