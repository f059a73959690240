#include "Platform/ImageCache/ImageCache.h"

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "Platform/Core/Console.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Private/QtSupport.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return fs::current_path();
}

std::string hashedName(const std::string& key) {
    const auto digest = QCryptographicHash::hash(QByteArray::fromStdString(key), QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}

// The CRC-32 that PNG chunks end with.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// A store cut off by a kill leaves its temporary file ("<entry>.tmp<pid>-<n>") behind. Those of processes that
// are gone are removed; another running instance's are its own.
void removeStaleTemporaries(const fs::path& folder) {
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const auto name = entry->path().filename().string();
        const auto mark = name.rfind(".tmp");
        if (mark == std::string::npos) continue;
        const pid_t writer = static_cast<pid_t>(std::strtol(name.c_str() + mark + 4, nullptr, 10));
        if (writer <= 0 || writer == ::getpid() || ::kill(writer, 0) == 0 || errno != ESRCH) continue;
        std::error_code ignored;
        fs::remove(entry->path(), ignored);
    }
}

std::optional<std::vector<std::uint8_t>> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

ImageCache& ImageCache::shared() {
    static ImageCache cache(defaultFolder());
    return cache;
}

fs::path ImageCache::defaultFolder() {
    // A relative XDG folder is invalid by the XDG rules and is ignored.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && fs::path(cache).is_absolute())
        return fs::path(cache) / "Kestrova" / "ImageCache";
    return homeFolder() / ".cache" / "Kestrova" / "ImageCache";
}

ImageCache::ImageCache(fs::path diskFolder) : folder_(std::move(diskFolder)) {}

std::vector<std::uint8_t> ImageCache::pngData(const ui::Image& image) {
    // Written here rather than by the PNG library, whose adaptive row filters
    // cost more than the whole drawing of a marker image: rows go unfiltered
    // into the lightest zlib level, which still packs these flat shapes well.
    const QImage rgba = ui::detail::pixels(image).convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull()) return {};
    const auto width = static_cast<std::uint32_t>(rgba.width());
    const auto height = static_cast<std::uint32_t>(rgba.height());
    QByteArray rows;
    rows.reserve((static_cast<qsizetype>(width) * 4 + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        rows.append('\0');
        rows.append(reinterpret_cast<const char*>(rgba.constScanLine(static_cast<int>(y))),
                    static_cast<qsizetype>(width) * 4);
    }
    // qCompress gives a zlib stream behind a four-byte length of its own.
    const QByteArray compressed = qCompress(rows, 1);
    if (compressed.size() <= 4) return {};

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    auto chunk = [&](const char* type, const std::uint8_t* data, std::size_t size) {
        put32(png, static_cast<std::uint32_t>(size));
        const std::size_t start = png.size();
        png.insert(png.end(), type, type + 4);
        png.insert(png.end(), data, data + size);
        put32(png, crc32(png.data() + start, png.size() - start));
    };
    std::vector<std::uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, deflate, no filter method, no interlace
    chunk("IHDR", header.data(), header.size());
    chunk("IDAT", reinterpret_cast<const std::uint8_t*>(compressed.constData()) + 4,
          static_cast<std::size_t>(compressed.size() - 4));
    chunk("IEND", nullptr, 0);
    return png;
}

fs::path ImageCache::diskFolder() const {
    std::lock_guard lock(mutex_);
    return folder_;
}

fs::path ImageCache::diskPath(const std::string& key) const { return diskFolder() / (hashedName(key) + ".png"); }

void ImageCache::setDiskFolder(fs::path folder) {
    std::lock_guard lock(mutex_);
    folder_ = std::move(folder);
    memory_.clear();
    uses_.clear();
    memoryBytes_ = 0;
}

void ImageCache::setMemoryLimit(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    memoryLimit_ = bytes;
    trimMemory();
}

std::size_t ImageCache::memoryBytes() const {
    std::lock_guard lock(mutex_);
    return memoryBytes_;
}

void ImageCache::keepInMemory(const std::string& key, const std::shared_ptr<ui::Image>& image, bool onDisk) {
    const auto bytes = static_cast<std::size_t>(std::max<qsizetype>(ui::detail::pixels(*image).sizeInBytes(), 0));
    auto found = memory_.find(key);
    if (found == memory_.end()) {
        uses_.push_front(key);
        found = memory_.emplace(key, Entry{nullptr, 0, false, uses_.begin()}).first;
    } else {
        uses_.splice(uses_.begin(), uses_, found->second.use);
    }
    memoryBytes_ = memoryBytes_ - found->second.bytes + bytes;
    found->second.image = image;
    found->second.bytes = bytes;
    found->second.onDisk = onDisk;
    trimMemory();
}

void ImageCache::trimMemory() {
    // From the least recently used up, passing over what only memory holds.
    for (auto use = uses_.end(); memoryBytes_ > memoryLimit_ && use != uses_.begin();) {
        --use;
        auto found = memory_.find(*use);
        if (!found->second.onDisk) continue;
        memoryBytes_ -= found->second.bytes;
        memory_.erase(found);
        use = uses_.erase(use);
    }
}

// A disk that stays full or read-only would fail every store: said once per process.
void ImageCache::reportDiskFailure(const fs::path& file, const std::string& reason) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    platform::consoleLine("ImageCache: could not save " + file.string() + " (" + reason +
                          "); images are kept in memory for this run only");
}

void ImageCache::reportDamagedEntry(const fs::path& file) {
    if (reportedDamage_.exchange(true)) return;
    platform::consoleLine("ImageCache: " + file.string() + " is no image; damaged entries are removed and drawn again");
}

void ImageCache::store(const std::shared_ptr<ui::Image>& image, const std::optional<std::vector<std::uint8_t>>& data,
                       const std::string& key, bool toDisk, const std::function<void()>& completion) {
    if (image) {
        std::lock_guard lock(mutex_);
        keepInMemory(key, image, false);
    }
    if (toDisk && data && !data->empty()) {
        const auto target = diskPath(key);
        std::error_code error;
        fs::create_directories(target.parent_path(), error);
        bool sweep = false;
        {
            std::lock_guard lock(mutex_);
            sweep = swept_ != target.parent_path();
            if (sweep) swept_ = target.parent_path();
        }
        if (sweep) removeStaleTemporaries(target.parent_path());
        // A private temporary name, then a rename: a reader on another queue
        // sees the old file or the whole new one, never half of it.
        static std::atomic<std::uint64_t> counter{0};
        auto temporary = target;
        temporary += ".tmp" + std::to_string(getpid()) + "-" + std::to_string(counter.fetch_add(1));
        {
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
            out.close();
            if (!out) {
                fs::remove(temporary, error);
                reportDiskFailure(target, "it cannot be written");
                if (completion) completion();
                return;
            }
        }
        fs::rename(temporary, target, error);
        if (error) {
            reportDiskFailure(target, error.message());
            fs::remove(temporary, error);
        } else if (image) {
            // Only now may memory let the entry go: a read finds it on disk. A newer store under the key keeps
            // its own standing.
            std::lock_guard lock(mutex_);
            auto found = memory_.find(key);
            if (found != memory_.end() && found->second.image == image) {
                found->second.onDisk = true;
                trimMemory();
            }
        }
    }
    if (completion) completion();
}

std::shared_ptr<ui::Image> ImageCache::imageFromMemoryCache(const std::string& key) const {
    std::lock_guard lock(mutex_);
    auto found = memory_.find(key);
    if (found == memory_.end()) return nullptr;
    uses_.splice(uses_.begin(), uses_, found->second.use);
    return found->second.image;
}

std::shared_ptr<ui::Image> ImageCache::imageFromDiskCache(const std::string& key) {
    const auto file = diskPath(key);
    auto bytes = readFile(file);
    if (!bytes) return nullptr;
    auto image = ui::Image::fromData(*bytes);
    if (!image) {
        // Damaged on disk (entries are put in place whole): it goes, so the entry is stored again rather than
        // answered as cached.
        reportDamagedEntry(file);
        std::error_code ignored;
        fs::remove(file, ignored);
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // A store since the file was read holds a newer image (its file may not even be written yet): it stays.
    if (auto found = memory_.find(key); found != memory_.end()) {
        uses_.splice(uses_.begin(), uses_, found->second.use);
        return found->second.image;
    }
    keepInMemory(key, image, true);
    return image;
}

bool ImageCache::isCached(const std::string& key) const {
    if (imageFromMemoryCache(key)) return true;
    std::error_code error;
    return fs::is_regular_file(diskPath(key), error);
}

void ImageCache::clearMemory() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    uses_.clear();
    memoryBytes_ = 0;
}

void ImageCache::clearDisk(const std::function<void()>& completion) {
    const auto folder = diskFolder();
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        std::error_code ignored;
        if (entry->is_regular_file(ignored)) fs::remove(entry->path(), ignored);
    }
    if (completion) completion();
}

}  // namespace platform
