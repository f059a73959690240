#pragma once
// What our process and the web engine's process (kestrova-web) say to each other over the socket between them:
// frames of a 32-bit length and that many bytes, the first a message's kind, then its fields (integers little-end
// first, texts as a length and bytes). Both sides read a frame whole before acting on it, and a frame longer than
// `maxFrameBytes` or cut short breaks the connection rather than being guessed at. Standard C++ only: the engine's
// process includes it too. Private to the UI layer and that process.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Platform/UI/Private/AddressSanitized.h"

namespace ui::detail::webprocess {

// The engine's own code trips the address sanitizer (mismatched new and delete, leaks at exit), so a sanitized
// build never starts its process, and the process refuses to run if started: web views then fail their loads as
// where no engine can start.
#ifdef KESTROVA_ADDRESS_SANITIZED
inline constexpr bool sanitizedBuild = true;
#else
inline constexpr bool sanitizedBuild = false;
#endif

// The largest frame either side accepts: a page's picture for the tests' screen grabs at the highest density.
inline constexpr std::uint32_t maxFrameBytes = 64u << 20;

// The descriptor our side of the socket is given in the engine's process.
inline constexpr int channelDescriptor = 3;

enum class Kind : std::uint8_t {
    // Ours to the engine's process.
    create = 1,  // page
    destroy,     // page
    load,        // page, url
    reload,      // page
    stop,        // page
    background,  // page, has colour, rgba
    show,        // page, host window id, x, y, width, height, visible x, y, width, height (host widget pixels)
    hide,        // page
    answer,      // page, question, allowed
    grab,        // page, request
    // The engine's process to ours.
    ready = 64,      //
    shouldNavigate,  // page, question, main frame, url
    started,         // page
    succeeded,       // page
    failed,          // page, certificate error, engine error code
    rendererDied,    // page
    tookFocus,       // page
    grabbed,         // page, request, x, y, width, height, shown x, y, width, height, picture width, height,
                     // pixels (32-bit premultiplied ARGB, rows of width)
};

class Writer {
public:
    explicit Writer(Kind kind) { bytes_.assign(4, 0), bytes_.push_back(static_cast<std::uint8_t>(kind)); }
    Writer& u32(std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    Writer& i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }
    Writer& u64(std::uint64_t value) {
        return u32(static_cast<std::uint32_t>(value)).u32(static_cast<std::uint32_t>(value >> 32));
    }
    Writer& flag(bool value) {
        bytes_.push_back(value ? 1 : 0);
        return *this;
    }
    Writer& text(const std::string& value) { return data(value.data(), value.size()); }
    Writer& data(const void* data, std::size_t size) {
        u32(static_cast<std::uint32_t>(size));
        const auto* from = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), from, from + size);
        return *this;
    }
    // The whole frame, its length written in front.
    const std::vector<std::uint8_t>& frame() {
        const auto length = static_cast<std::uint32_t>(bytes_.size() - 4);
        for (int i = 0; i < 4; ++i) bytes_[i] = static_cast<std::uint8_t>(length >> (8 * i));
        return bytes_;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// One frame's fields, read in the order they were written. A read past the end marks the frame bad and gives
// zeros, so a reader checks `ok()` once after taking every field.
class Reader {
public:
    explicit Reader(std::vector<std::uint8_t> frame) : bytes_(std::move(frame)) {}
    std::optional<Kind> kind() const {
        if (bytes_.empty()) return std::nullopt;
        return static_cast<Kind>(bytes_[0]);
    }
    std::uint32_t u32() {
        if (!take(4)) return 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes_[at_ - 4 + i]) << (8 * i);
        return value;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::uint64_t u64() {
        std::uint64_t low = u32();
        return low | (static_cast<std::uint64_t>(u32()) << 32);
    }
    bool flag() { return take(1) && bytes_[at_ - 1] != 0; }
    std::string text() {
        auto size = u32();
        if (!take(size)) return {};
        return std::string(reinterpret_cast<const char*>(bytes_.data() + at_ - size), size);
    }
    // The bytes of a data field, left in the frame.
    std::pair<const std::uint8_t*, std::size_t> data() {
        auto size = u32();
        if (!take(size)) return {nullptr, 0};
        return {bytes_.data() + at_ - size, size};
    }
    bool ok() const { return ok_; }

private:
    bool take(std::size_t size) {
        if (!ok_ || bytes_.size() - at_ < size) return ok_ = false;
        at_ += size;
        return true;
    }
    std::vector<std::uint8_t> bytes_;
    std::size_t at_ = 1;  // past the kind
    bool ok_ = true;
};

// Collects bytes as they arrive and cuts whole frames from them.
class FrameBuffer {
public:
    void append(const std::uint8_t* data, std::size_t size) { bytes_.insert(bytes_.end(), data, data + size); }
    // The next whole frame's bytes (its kind first), nothing while it is still arriving; `broken` once a frame
    // announces more than maxFrameBytes or nothing at all.
    std::optional<std::vector<std::uint8_t>> next() {
        if (broken_ || bytes_.size() - start_ < 4) return std::nullopt;
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(bytes_[start_ + i]) << (8 * i);
        if (length == 0 || length > maxFrameBytes) {
            broken_ = true;
            return std::nullopt;
        }
        if (bytes_.size() - start_ - 4 < length) return std::nullopt;
        std::vector<std::uint8_t> frame(bytes_.begin() + static_cast<std::ptrdiff_t>(start_ + 4),
                                        bytes_.begin() + static_cast<std::ptrdiff_t>(start_ + 4 + length));
        start_ += 4 + length;
        if (start_ == bytes_.size()) bytes_.clear(), start_ = 0;
        else if (start_ > (1u << 20))
            bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_)), start_ = 0;
        return frame;
    }
    bool broken() const { return broken_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t start_ = 0;
    bool broken_ = false;
};

}  // namespace ui::detail::webprocess
