/*
 * Passes image lookups and writes on to the platform's shared image cache and adds the fallback to
 * a placeholder asset. It keeps no images of its own, so anything else that empties the shared
 * cache empties this store too.
 */
#include "Kestrova/UI/Viz/VizImageCacheManager.h"

#include "Platform/ImageCache/ImageCache.h"

VizImageCacheManager& VizImageCacheManager::shared() {
    static VizImageCacheManager manager;
    return manager;
}

bool VizImageCacheManager::hasImage(const std::string& key) const {
    return platform::ImageCache::shared().isCached(key);
}

void VizImageCacheManager::clearCache(const std::function<void()>& completion) {
    auto& cache = platform::ImageCache::shared();
    cache.clearMemory();
    // The callback holds its own copy of the completion, so it does not depend on the caller's
    // reference staying valid. An empty function is skipped, since calling one would throw.
    cache.clearDisk([completion] {
        if (completion) completion();
    });
}

std::shared_ptr<ui::Image> VizImageCacheManager::imageFor(
    const std::string& key, const std::optional<std::string>& placeholder,
    const std::optional<platform::Bundle>& placeHolderBundle) const {
    auto& cache = platform::ImageCache::shared();
    if (auto image = cache.imageFromMemoryCache(key)) return image;
    if (auto image = cache.imageFromDiskCache(key)) return image;
    // Without a placeholder a miss gives null, so a caller can use the result as a test for a
    // stored image.
    if (!placeholder) return nullptr;
    if (!placeHolderBundle) return ui::Image::named(*placeholder);
    // Assets sit at the bundle's top or in its "Images" folder, as in the main bundle.
    if (auto path = placeHolderBundle->path(*placeholder, "png")) return ui::Image::fromFile(*path);
    if (auto images = platform::Bundle::atPath(placeHolderBundle->bundlePath() / "Images")) {
        if (auto path = images->path(*placeholder, "png")) return ui::Image::fromFile(*path);
    }
    return nullptr;
}

void VizImageCacheManager::storeImage(const VizImage& image) {
    if (!image.image) return;
    auto png = platform::ImageCache::pngData(*image.image);
    // When the encoder yields no bytes, the store gets no data rather than an empty PNG.
    std::optional<std::vector<std::uint8_t>> data;
    if (!png.empty()) data = std::move(png);
    platform::ImageCache::shared().store(image.image, data, image.options.key(), true);
}
