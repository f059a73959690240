#pragma once
// A memory-and-disk cache of images keyed by text. Images stay in memory until
// cleared, except that past the memory limit the least recently used entries
// that are also on disk leave memory (a later read decodes them again); an
// entry held only in memory is never dropped. On disk each entry is one file
// of the caller's encoded bytes, named
// by the SHA-256 of its key, so a key never reaches the file system and any
// text is a safe key. Safe to use from several queues at once. Not a
// downloader: callers bring the images.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/UI/App/Export.h"

namespace ui {
class Image;
}

namespace platform {

class PLATFORM_UI_API ImageCache final {
public:
    // The process's default cache, kept in $XDG_CACHE_HOME/Kestrova/ImageCache,
    // else ~/.cache/Kestrova/ImageCache.
    static ImageCache& shared();
    static std::filesystem::path defaultFolder();

    explicit ImageCache(std::filesystem::path diskFolder);
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    // Into memory at once; with `toDisk` and data, written to disk before the
    // call returns (whole or not at all), then `completion` runs. Without data
    // nothing is written to disk.
    void store(const std::shared_ptr<ui::Image>& image, const std::optional<std::vector<std::uint8_t>>& data,
               const std::string& key, bool toDisk = true, const std::function<void()>& completion = {});
    std::shared_ptr<ui::Image> imageFromMemoryCache(const std::string& key) const;
    // Decoded from the disk file, and kept in memory for the next call; null
    // when there is no file or it is no image.
    std::shared_ptr<ui::Image> imageFromDiskCache(const std::string& key);
    // In memory or on disk.
    bool isCached(const std::string& key) const;
    void clearMemory();
    // Removes every entry file, then calls `completion`.
    void clearDisk(const std::function<void()>& completion = {});

    // PNG bytes of the image (8-bit RGBA) made for speed over size: cached
    // images are many small flat drawings encoded on the drawing queue. Empty
    // when the image has no pixels.
    static std::vector<std::uint8_t> pngData(const ui::Image& image);

    // The decoded pixels memory may hold of entries also on disk before the
    // least recently used leave it. Enough for every marker image one filter
    // of the sphere shows, and for its list icons.
    static constexpr std::size_t defaultMemoryLimitBytes = 20u << 20;
    void setMemoryLimit(std::size_t bytes);
    // The decoded pixels held in memory now.
    std::size_t memoryBytes() const;

    std::filesystem::path diskFolder() const;
    // The file an entry of `key` is kept in.
    std::filesystem::path diskPath(const std::string& key) const;

    // Points the cache at another folder and empties its memory (tests and a
    // relocated cache).
    void setDiskFolder(std::filesystem::path folder);

private:
    static void reportDiskFailure(const std::filesystem::path& file, const std::string& reason);
    // Once for each cache: every damaged entry is removed, the first is said.
    void reportDamagedEntry(const std::filesystem::path& file);
    struct Entry {
        std::shared_ptr<ui::Image> image;
        std::size_t bytes = 0;
        // Whether the disk holds the entry, so that memory may let it go.
        bool onDisk = false;
        std::list<std::string>::iterator use;
    };
    // Under the lock.
    void keepInMemory(const std::string& key, const std::shared_ptr<ui::Image>& image, bool onDisk);
    void trimMemory();

    mutable std::mutex mutex_;
    std::filesystem::path folder_;
    // The folder whose temporary files left by killed writers were last removed.
    std::filesystem::path swept_;
    std::unordered_map<std::string, Entry> memory_;
    // Keys from the most recently used to the least.
    mutable std::list<std::string> uses_;
    std::size_t memoryBytes_ = 0;
    std::size_t memoryLimit_ = defaultMemoryLimitBytes;
    std::atomic<bool> reportedDamage_{false};
};

}  // namespace platform
