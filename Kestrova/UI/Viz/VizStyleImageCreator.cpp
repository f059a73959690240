/*
 * Draws the marker and list images of the sphere and serves them by their options. A create method
 * first asks the persistent cache for its image and draws only on a miss; cache() then stores the
 * result there and, on request, in two local maps, one of images and one of layers. image() reads
 * the other way round, local maps first and the persistent cache after them, and fills the maps as
 * it goes. Each key includes this creator's style id, so creators with different ids do not share
 * images. The mutex guards just the two maps and is not held while images are drawn or read from
 * disk.
 */
#include "Kestrova/UI/Viz/VizStyleImageCreator.h"

#include <iterator>
#include <optional>

#include "Kestrova/UI/Viz/MarkerImageDrawing.h"
#include "Kestrova/UI/Viz/VizImageCacheManager.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"

using markerdrawing::flipped;
using markerdrawing::maskWithColor;
using markerdrawing::mergeWith;
using markerdrawing::resizeImage;

namespace {

std::shared_ptr<ui::Image> asset(const std::string& name) { return ui::Image::named(name); }

// `bottom` under `top`: the top drawn over the bottom, at the bottom's size.
std::shared_ptr<ui::Image> under(const std::shared_ptr<ui::Image>& bottom, const std::shared_ptr<ui::Image>& top) {
    return mergeWith(bottom, top);
}

// Only the width is passed on, so the height of `size` plays no part in the result.
std::shared_ptr<ui::Image> resized(const std::shared_ptr<ui::Image>& image, ui::Size size, double inset,
                                   bool rounded = false) {
    return resizeImage(image, size.width, false, inset, rounded);
}

}  // namespace

// The options are an image's identity: two styles with the same options share one cache entry. The
// two lambdas dereference the category and the filter, so they may be called only for kinds that
// carry them. highlight and highlightFilter share the name "highlight" and are told apart by the
// filter fragment alone.
std::vector<StyleImageOption> VizImageStyle::options() const {
    auto lens = [this] { return StyleImageOption::lens(domainLens(*category_)); };
    auto filter = [this] { return StyleImageOption::filter(filter_->selectionTitle()); };
    switch (kind_) {
    case Kind::haloCircleCategory: return {lens(), filter()};
    case Kind::haloCircleCategoryWithIcon: return {lens(), StyleImageOption::logo(), filter()};
    case Kind::haloCircleCategorySelected: return {lens(), StyleImageOption::selected(), filter()};
    case Kind::listCategoryIcon: return {lens(), StyleImageOption::name("list"), filter()};
    case Kind::listCategoryIconSelected: return {lens(), StyleImageOption::name("listselected"), filter()};
    case Kind::highlightFilter: return {StyleImageOption::name("highlight"), filter()};
    case Kind::transparent: return {StyleImageOption::color("clear")};
    case Kind::whiteCircle: return {StyleImageOption::color("white")};
    case Kind::back: return {StyleImageOption::back()};
    case Kind::highlight: return {StyleImageOption::name("highlight")};
    case Kind::halo: return {StyleImageOption::name("halo")};
    case Kind::unselected: return {StyleImageOption::name("unsel")};
    }
    return {};
}

// The version is part of the id, and the id is part of each key. Raising the version therefore
// makes a creator built with this id miss the images stored before and draw new ones.
const std::string& VizStyleImageCreator::beta5StyleIdCurrent() {
    static const std::string id = std::string("beta5-v") + styleVersion;
    return id;
}

VizStyleImageCreator::VizStyleImageCreator(const std::string& styleId)
    : styleIdOption_(StyleImageOption::id(styleId)) {}

VizStyleImageCreator::~VizStyleImageCreator() { cleanLocalCaches(); }

// Returns a copy taken under the lock, so the caller can walk it while other threads add entries.
// The images themselves are shared, not copied.
std::unordered_map<std::string, std::shared_ptr<ui::Image>> VizStyleImageCreator::cachedImages() const {
    std::lock_guard lock(mutex_);
    return cachedImages_;
}

std::unordered_map<std::string, std::shared_ptr<ui::Layer>> VizStyleImageCreator::cachedCaLayers() const {
    std::lock_guard lock(mutex_);
    return cachedCaLayers_;
}

std::string VizStyleImageCreator::key(const std::vector<StyleImageOption>& options) const {
    return StyleImageOptions(options, styleIdOption_).key();
}

// Swapping with an empty map also gives up the bucket memory, which clear() may keep. The
// persistent cache is left alone, so image() can fill the maps again from there.
void VizStyleImageCreator::cleanLocalCaches() {
    std::lock_guard lock(mutex_);
    std::unordered_map<std::string, std::shared_ptr<ui::Image>>().swap(cachedImages_);
    std::unordered_map<std::string, std::shared_ptr<ui::Layer>>().swap(cachedCaLayers_);
}

void VizStyleImageCreator::createStartupBasicImages(const std::shared_ptr<VizStyleModel>&,
                                                    const ImageCompletion& completionBlock) {
    // Of all the images only the transparent one is made here; the rest wait for
    // createAllBasicImages.
    createGenericTransparentImage(imageSize, insets);
    if (completionBlock) completionBlock(true);
}

void VizStyleImageCreator::createAllBasicImages(const std::shared_ptr<VizStyleModel>&,
                                                const ImageCompletion& completionBlock) {
    createGenericLogoWhiteBackgroundImage(imageSize, insets);
    createGenericBackImages(imageSize, insetsBackImage);
    createBackgroundCategoryImages(imageSize, insets, insetIconAdditional, 58);
    createUnselectedImage(imageSize, insets);
    // Every marker shows one of these: used again last, they outlast the category images in the persistent
    // cache's memory, which keeps only the most recently used.
    for (const auto& style : {VizImageStyle::back(), VizImageStyle::whiteCircle(), VizImageStyle::transparent()})
        loadIntoMemory(style.options());
    // The drawing above runs on the calling thread, so the completion is called there too, before
    // this method returns.
    if (completionBlock) completionBlock(true);
}

void VizStyleImageCreator::cache(const std::shared_ptr<ui::Image>& image, const std::vector<StyleImageOption>& options,
                                 bool localCache, bool layerCache) {
    // A drawing step that yielded nothing (a missing asset) stores nothing, so
    // the next run draws it again instead of serving an empty entry.
    if (!image) return;
    // The style id is set last and replaces an id in `options`, so the stored key is the same one
    // that key() gives for later lookups.
    VizImageCacheManager::shared().storeImage(VizImage(image, StyleImageOptions(options, styleIdOption_)));
    if (localCache) cacheLocally(image, options);
    if (layerCache) cacheLayerImage(image, options);
}

void VizStyleImageCreator::cacheLocally(const std::shared_ptr<ui::Image>& image,
                                        const std::vector<StyleImageOption>& options) {
    auto name = key(options);
    std::lock_guard lock(mutex_);
    cachedImages_[name] = image;
}

void VizStyleImageCreator::cacheLayerImage(const std::shared_ptr<ui::Image>& image,
                                           const std::vector<StyleImageOption>& options) {
    // The layer is built before cacheLayer takes the lock, so other threads do not wait for it.
    cacheLayer(markerdrawing::caLayer(image), options);
}

void VizStyleImageCreator::cacheLayer(const std::shared_ptr<ui::Layer>& layer,
                                      const std::vector<StyleImageOption>& options) {
    auto name = key(options);
    std::lock_guard lock(mutex_);
    cachedCaLayers_[name] = layer;
}

std::shared_ptr<ui::Layer> VizStyleImageCreator::layer(const std::vector<StyleImageOption>& options) const {
    auto name = key(options);
    std::lock_guard lock(mutex_);
    auto found = cachedCaLayers_.find(name);
    return found == cachedCaLayers_.end() ? nullptr : found->second;
}

// Looks in the layer map if a layer is preferred, then in the image map, then in the persistent
// cache. What it finds there is put in the image map, and also in the layer map when a layer is
// wanted, so the next request ends at the local maps. The result can thus be a layer, an image or
// nothing, and a caller has to check which one it holds.
StyleImage VizStyleImageCreator::image(const std::vector<StyleImageOption>& options, bool layerPreferred) {
    const auto name = key(options);
    {
        std::lock_guard lock(mutex_);
        if (layerPreferred) {
            if (auto found = cachedCaLayers_.find(name); found != cachedCaLayers_.end()) return found->second;
        }
        if (auto found = cachedImages_.find(name); found != cachedImages_.end()) return found->second;
    }
    // The lock scope has to end before this point: cacheLocally and cacheLayer take the same
    // mutex. Two threads may both miss and load the same image; the later entry then replaces the
    // earlier one under the same key.
    if (auto stored = VizImageCacheManager::shared().imageFor(name)) {
        cacheLocally(stored, options);
        if (layerPreferred) {
            auto layer = markerdrawing::caLayer(stored);
            cacheLayer(layer, options);
            return layer;
        }
        return stored;
    }
    platform::consoleLine("Error image given for " + name);
    // The error image is returned but not put in a map, so a later request finds the real image
    // once it has been stored.
    if (auto error = errorImage()) return error;
    return std::monostate{};
}

bool VizStyleImageCreator::hasImage(const std::vector<StyleImageOption>& options) {
    // Asks the persistent cache only; an entry in the local maps does not count.
    return VizImageCacheManager::shared().hasImage(key(options));
}

// False means that the image is stored nowhere, and the create methods take it as the signal to
// draw.
bool VizStyleImageCreator::loadIntoMemory(const std::vector<StyleImageOption>& options) {
    // Decoding a stored image here, on the drawing queue, spares the main thread the disk and the PNG decoder
    // when the sphere first asks for it after a restart.
    return VizImageCacheManager::shared().imageFor(key(options)) != nullptr;
}

std::shared_ptr<ui::Image> VizStyleImageCreator::errorImage() { return asset("transparent"); }

void VizStyleImageCreator::createGenericTransparentImage(ui::Size size, double insets) {
    const auto options = VizImageStyle::transparent().options();
    if (loadIntoMemory(options)) return;
    cache(resized(asset("transparent"), size, insets, true), options);
}

void VizStyleImageCreator::createGenericLogoWhiteBackgroundImage(ui::Size, double) {
    const auto options = VizImageStyle::whiteCircle().options();
    // No resizing step follows here, unlike in the other create methods, so the masked asset is
    // stored as it comes.
    if (loadIntoMemory(options)) return;
    cache(maskWithColor(asset("fullCircle"), ui::Color::whiteColor()), options);
}

void VizStyleImageCreator::createGenericBackImages(ui::Size size, double insets) {
    const auto options = VizImageStyle::back().options();
    if (loadIntoMemory(options)) return;
    auto tinted = maskWithColor(asset("fullCircle"), ui::Color::rgb(0x121154, 0.2));
    // The two flags skip the image map and fill the layer map. On a later launch the early return
    // above leaves the layer map without this entry, and image() builds the layer from the stored
    // image when it is first asked for.
    cache(resized(tinted, size, insets), options, false, true);
}

void VizStyleImageCreator::createUnselectedImage(ui::Size size, double insets) {
    const auto options = VizImageStyle::unselected().options();
    if (loadIntoMemory(options)) return;
    const auto color = FilterType::unselectedColor();
    // The halo takes the full width and the disc is drawn over it with the inset, so the halo
    // shows around the disc.
    auto halo = maskWithColor(resized(asset("0404-icons-halo-tools"), size, 0), color);
    auto disc = maskWithColor(resized(asset("fullCircle"), size, insets), color);
    cache(under(halo, disc), options, false, true);
}

// Makes the plain highlight image first and then goes through each pair of filter and category,
// drawing six images for a pair that is not complete. `iconInset` is added to `insets` for the
// icon on the sphere, while `iconListInset` is used alone for the icon in the list.
void VizStyleImageCreator::createBackgroundCategoryImages(ui::Size size, double insets, double iconInset,
                                                          double iconListInset) {
    const auto navy = ui::Color::rgb(0x041751);
    // The shapes every category image is drawn from, read and resized only when an image must be drawn: on
    // a reload every image is already in memory, and this runs for each one.
    struct Shapes {
        std::shared_ptr<ui::Image> fullCircle, disc, ring, listRing, halo, navyDisc;
    };
    std::optional<Shapes> prepared;
    // Fills `prepared` on the first call and returns a reference into it, valid until this method
    // ends. When nothing has to be drawn, it is not called and no asset is read.
    auto shapes = [&]() -> const Shapes& {
        if (!prepared) {
            const auto fullCircle = asset("fullCircle");
            const auto ringAsset = asset("ring-bg");
            prepared = Shapes{fullCircle,
                              resized(fullCircle, size, insets),
                              resized(ringAsset, size, 0),
                              resized(ringAsset, size, 32),
                              resized(asset("0404-icons-halo-tools"), size, 0),
                              maskWithColor(resized(fullCircle, size, 0), navy)};
        }
        return *prepared;
    };

    if (const auto options = VizImageStyle::highlight().options(); !loadIntoMemory(options)) {
        const auto& base = shapes();
        // The inset is smaller by 2 than that of the navy disc drawn on top, so the
        // half-transparent white reaches out past it as a thin rim.
        auto rim =
            maskWithColor(resized(base.fullCircle, size, insets - 2), ui::Color::whiteColor().withAlphaComponent(0.5));
        cache(under(rim, maskWithColor(base.disc, navy)), options);
    }

    // Filter by filter, the first (everything, which the sphere shows first) last: the persistent cache keeps
    // only the most recently used of what it holds on disk in memory, so these stay there. Only the images of the
    // two filters a first load shows (everything, then the new accounts) are decoded ahead; the others need only
    // be stored, for decoding them on every reload would just push them out of memory again.
    const auto filters = FilterType::highlightFilters();
    for (auto filterAt = filters.rbegin(); filterAt != filters.rend(); ++filterAt) {
        const auto& filter = *filterAt;
        // The distance counts the filters still to come, this one included. With five filters it
        // runs 5, 4, 3, 2, 1, so the last two passes, which are the first two filters of the list,
        // load into memory.
        const bool shownFirst = std::distance(filterAt, filters.rend()) <= 2;
        auto present = [&](const std::vector<StyleImageOption>& options) {
            return shownFirst ? loadIntoMemory(options) : VizImageCacheManager::shared().hasImage(key(options));
        };
        // The quit check stands at the head of a category, not between its images, so the six
        // images of a category that was begun are all handed to the cache.
        for (auto category : allDomainCategories()) {
            // The app is quitting: what is stored is whole, and the next launch draws the rest.
            if (platform::DispatchQueue::backgroundQueuesStopping()) return;
            // These three images stand for all six of the pair: if one is missing, all six are
            // drawn again. For the two filters shown first the test also loads each image into
            // memory, in this order, and stops at the first one missing.
            if (present(VizImageStyle::haloCircleCategorySelected(category, filter).options()) &&
                present(VizImageStyle::haloCircleCategory(category, filter).options()) &&
                present(VizImageStyle::haloCircleCategoryWithIcon(category, filter).options())) {
                continue;
            }
            const auto& base = shapes();
            const auto color = filter.color();
            const auto coloredDisc = maskWithColor(base.disc, color);
            const auto coloredHalo = maskWithColor(base.halo, color);
            const auto coloredRing = maskWithColor(base.ring, color);
            const auto coloredListRing = maskWithColor(base.listRing, color);
            // The icon is colored once at the asset's own size, and both the list icon and the
            // sphere icon are resized from it.
            const auto icon = maskWithColor(asset(markerImageName(category)), color);
            const auto listIcon = resized(icon, size, iconListInset);
            // Only the sphere's icon is flipped; the list icon above stays as the asset has it.
            // The two insets add up, so the icon comes out smaller than the disc.
            const auto sphereIcon = flipped(resized(icon, size, insets + iconInset));

            // The four layered images below differ in ring and icon: a halo with the disc, a ring
            // with the sphere icon, a halo with the sphere icon, and the smaller ring with the
            // list icon.
            cache(under(coloredHalo, coloredDisc), VizImageStyle::haloCircleCategory(category, filter).options(), false,
                  true);
            cache(under(coloredRing, sphereIcon),
                  VizImageStyle::haloCircleCategorySelected(category, filter).options());
            cache(under(coloredHalo, sphereIcon), VizImageStyle::haloCircleCategoryWithIcon(category, filter).options(),
                  false, true);
            cache(under(coloredListRing, listIcon),
                  VizImageStyle::listCategoryIconSelected(category, filter).options());
            cache(listIcon, VizImageStyle::listCategoryIcon(category, filter).options());
            // Built from the bottom up: the full-width navy disc, the colored ring, then the
            // smaller colored disc. The key names the filter but not the category, so each
            // category drawn stores the same picture under the same key.
            cache(under(under(base.navyDisc, coloredRing), coloredDisc),
                  VizImageStyle::highlightFilter(filter).options());
        }
    }
}
