#pragma once
// Images the app makes in code: animated images from GIF data that keep each frame's own display time,
// although an animated image shows all its entries for the same time.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Drawing/ImageSource.h"

// An animated image of GIF bytes; null (with a console line) when the bytes are no image.
std::shared_ptr<ui::Image> gifImageWithData(const std::vector<std::uint8_t>& data);
// An animated image read from a local file address ("file:///..."); null (with a console line) for text that
// is no address or an address whose contents cannot be read here. Remote addresses are not fetched: reading
// them would block the main thread.
std::shared_ptr<ui::Image> gifImageWithURL(const std::string& gifUrl);
// An animated image of the package resource "<name>.gif"; null (with a console line) when it is missing or
// unreadable.
std::shared_ptr<ui::Image> gifImageWithName(const std::string& name,
                                            const platform::Bundle& bundle = platform::Bundle::main());
// The same, for names of GIF resources the package is known to hold.
std::shared_ptr<ui::Image> loadGifImage(const std::string& name);

// Every frame listed as often as its delay holds the delays' greatest common divisor, over the sum of the
// delays; null for a source without frames.
std::shared_ptr<ui::Image> animatedImageWithSource(const ui::ImageSource& source);
// The frame's delay in seconds: the unclamped GIF delay, or the clamped one where the unclamped is 0; never
// under 0.1 s, and 0.1 s where the frame gives none.
double delayForImageAtIndex(std::size_t index, const ui::ImageSource& source);
// The same rule over a frame's GIF properties.
double delayForGIFProperties(const std::optional<ui::ImageSource::GIFProperties>& properties);
// 1 for an empty list.
std::int64_t gcdForArray(const std::vector<std::int64_t>& array);
// With a value missing: the second if present, else the first, else 0.
std::int64_t gcdForPair(std::optional<std::int64_t> a, std::optional<std::int64_t> b);
