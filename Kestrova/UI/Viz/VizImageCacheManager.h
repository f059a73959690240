#pragma once
// The process's persistent store of drawn marker images: the image cache's
// shared default cache, in memory and on disk, keyed by the key of an image's
// options. Only the marker image creator uses it. Safe from several queues, as
// the image cache is.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/Viz/StyleImageOption.h"
#include "Platform/Foundation/Bundle.h"

class VizImageCacheManager final {
public:
    static VizImageCacheManager& shared();

    bool hasImage(const std::string& key) const;
    // Empties memory, then disk, then calls `completion`.
    void clearCache(const std::function<void()>& completion);
    // From memory, else from disk, else the named placeholder from the bundle
    // (the main bundle when none is given), else nothing.
    std::shared_ptr<ui::Image> imageFor(const std::string& key, const std::optional<std::string>& placeholder = {},
                                        const std::optional<platform::Bundle>& placeHolderBundle = {}) const;
    // Under the key of the image's options, in memory and as PNG on disk.
    void storeImage(const VizImage& image);

private:
    VizImageCacheManager() = default;
};
