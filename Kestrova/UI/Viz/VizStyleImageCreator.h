#pragma once
// Draws the sphere's marker images and the account list's category icons from
// a few image assets, tinted in the filter colours and stacked, once per style
// id into the persistent image cache, and answers requests by description:
// first from its own memory caches (images and layers), then from the
// persistent cache. The local caches are guarded, so drawing on a background
// queue and lookups on the main thread may overlap. Not the cache itself: that
// is VizImageCacheManager.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/FilterType.h"
#include "Kestrova/UI/Viz/StyleImageOption.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Layout/Geometry.h"
#include "Platform/UI/Drawing/Layer.h"

class VizStyleModel;

inline constexpr const char* styleVersion = "2.133";

// An image, a layer showing one, or nothing; callers test which.
using StyleImage = std::variant<std::monostate, std::shared_ptr<ui::Image>, std::shared_ptr<ui::Layer>>;
using ImageCompletion = std::function<void(bool)>;

// The app's image styles, each with the options that describe it.
class VizImageStyle {
public:
    enum class Kind {
        haloCircleCategory,
        haloCircleCategoryWithIcon,
        haloCircleCategorySelected,
        listCategoryIcon,
        listCategoryIconSelected,
        highlightFilter,
        transparent,
        whiteCircle,
        back,
        highlight,
        halo,
        unselected,
    };

    static VizImageStyle haloCircleCategory(CorvaneDomainCategory category, FilterType filter) {
        return VizImageStyle(Kind::haloCircleCategory, category, std::move(filter));
    }
    static VizImageStyle haloCircleCategoryWithIcon(CorvaneDomainCategory category, FilterType filter) {
        return VizImageStyle(Kind::haloCircleCategoryWithIcon, category, std::move(filter));
    }
    static VizImageStyle haloCircleCategorySelected(CorvaneDomainCategory category, FilterType filter) {
        return VizImageStyle(Kind::haloCircleCategorySelected, category, std::move(filter));
    }
    static VizImageStyle listCategoryIcon(CorvaneDomainCategory category, FilterType filter) {
        return VizImageStyle(Kind::listCategoryIcon, category, std::move(filter));
    }
    static VizImageStyle listCategoryIconSelected(CorvaneDomainCategory category, FilterType filter) {
        return VizImageStyle(Kind::listCategoryIconSelected, category, std::move(filter));
    }
    static VizImageStyle highlightFilter(FilterType filter) {
        return VizImageStyle(Kind::highlightFilter, std::nullopt, std::move(filter));
    }
    static VizImageStyle transparent() { return VizImageStyle(Kind::transparent); }
    static VizImageStyle whiteCircle() { return VizImageStyle(Kind::whiteCircle); }
    static VizImageStyle back() { return VizImageStyle(Kind::back); }
    static VizImageStyle highlight() { return VizImageStyle(Kind::highlight); }
    static VizImageStyle halo() { return VizImageStyle(Kind::halo); }
    static VizImageStyle unselected() { return VizImageStyle(Kind::unselected); }

    Kind kind() const { return kind_; }
    std::vector<StyleImageOption> options() const;

private:
    explicit VizImageStyle(Kind kind, std::optional<CorvaneDomainCategory> category = std::nullopt,
                           std::optional<FilterType> filter = std::nullopt)
        : kind_(kind), category_(category), filter_(std::move(filter)) {}

    Kind kind_;
    std::optional<CorvaneDomainCategory> category_;
    std::optional<FilterType> filter_;
};

// How the style model holds its image creator.
class StyleImageCreator {
public:
    virtual ~StyleImageCreator() = default;
    virtual std::shared_ptr<ui::Image> errorImage() = 0;
    virtual StyleImage image(const std::vector<StyleImageOption>& options, bool layerPreferred = false) = 0;
    virtual bool hasImage(const std::vector<StyleImageOption>& options) = 0;
    virtual void cache(const std::shared_ptr<ui::Image>& image, const std::vector<StyleImageOption>& options,
                       bool localCache = false, bool layerCache = false) = 0;
    virtual void cacheLocally(const std::shared_ptr<ui::Image>& image,
                              const std::vector<StyleImageOption>& options) = 0;
    virtual void createStartupBasicImages(const std::shared_ptr<VizStyleModel>& style,
                                          const ImageCompletion& completionBlock = {}) = 0;
    virtual void createAllBasicImages(const std::shared_ptr<VizStyleModel>& style,
                                      const ImageCompletion& completionBlock = {}) = 0;
};

class VizStyleImageCreator : public platform::Object, public StyleImageCreator {
public:
    static const std::string& beta5StyleIdCurrent();

    static std::shared_ptr<VizStyleImageCreator> create() { return create(beta5StyleIdCurrent()); }
    static std::shared_ptr<VizStyleImageCreator> create(const std::string& styleId) {
        return std::make_shared<VizStyleImageCreator>(styleId);
    }
    explicit VizStyleImageCreator(const std::string& styleId);
    VizStyleImageCreator(const VizStyleImageCreator&) = delete;
    VizStyleImageCreator& operator=(const VizStyleImageCreator&) = delete;
    ~VizStyleImageCreator() override;

    const StyleImageOption& styleIdOption() const { return styleIdOption_; }
    // Snapshots of the local caches.
    virtual std::unordered_map<std::string, std::shared_ptr<ui::Image>> cachedImages() const;
    virtual std::unordered_map<std::string, std::shared_ptr<ui::Layer>> cachedCaLayers() const;

    static constexpr ui::Size imageSize{270, 270};
    static constexpr double insets = 86;
    static constexpr double insetIconAdditional = 0;
    static constexpr double insetsBackImage = 60;

    // The key every cache uses: the options with this creator's style id.
    std::string key(const std::vector<StyleImageOption>& options) const;

    virtual void cleanLocalCaches();
    // Both draw synchronously on the caller's queue and then call the
    // completion with true there; images stored in an earlier run are decoded
    // into memory instead, on that queue too.
    void createStartupBasicImages(const std::shared_ptr<VizStyleModel>& style,
                                  const ImageCompletion& completionBlock = {}) override;
    void createAllBasicImages(const std::shared_ptr<VizStyleModel>& style,
                              const ImageCompletion& completionBlock = {}) override;
    // Always into the persistent cache; locally and as a layer when asked.
    void cache(const std::shared_ptr<ui::Image>& image, const std::vector<StyleImageOption>& options,
               bool localCache = false, bool layerCache = false) override;
    void cacheLocally(const std::shared_ptr<ui::Image>& image, const std::vector<StyleImageOption>& options) override;
    virtual void cacheLayerImage(const std::shared_ptr<ui::Image>& image, const std::vector<StyleImageOption>& options);
    virtual void cacheLayer(const std::shared_ptr<ui::Layer>& layer, const std::vector<StyleImageOption>& options);
    virtual std::shared_ptr<ui::Layer> layer(const std::vector<StyleImageOption>& options) const;
    // A local layer (when preferred), a local image, then the persistent cache;
    // otherwise a console line and the error image, with nothing cached.
    StyleImage image(const std::vector<StyleImageOption>& options, bool layerPreferred = false) override;
    // Asks the persistent cache only.
    bool hasImage(const std::vector<StyleImageOption>& options) override;
    // The "transparent" asset.
    std::shared_ptr<ui::Image> errorImage() override;

    virtual void createGenericTransparentImage(ui::Size size, double insets);
    virtual void createGenericLogoWhiteBackgroundImage(ui::Size size, double insets);
    virtual void createBackgroundCategoryImages(ui::Size size, double insets, double iconInset = 0,
                                                double iconListInset = 58);
    virtual void createUnselectedImage(ui::Size size, double insets);
    virtual void createGenericBackImages(ui::Size size, double insets);

private:
    // Whether the persistent cache holds the image; a stored one is decoded into its memory on the way.
    bool loadIntoMemory(const std::vector<StyleImageOption>& options);

    StyleImageOption styleIdOption_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<ui::Image>> cachedImages_;
    std::unordered_map<std::string, std::shared_ptr<ui::Layer>> cachedCaLayers_;
};
