#pragma once
// A named PNG or JPEG asset is decoded when first drawn, on the thread that draws it: a screen's first frame, the
// answer to the tap that opens it, would decode every picture it shows. A screen likely to open another can have
// that screen's pictures decoded beforehand on a background queue. Named images are held while something shows
// them and, besides, the most recently named small ones stay held (ui::Image::named keeps them): a picture decoded
// ahead, or an icon one screen drops and the next shows again, is not decoded a second time.

#include <cstddef>
#include <string>
#include <vector>

#include "Platform/UI/App/Export.h"

namespace ui {

class Image;

// A 256-pixel-square picture at 4 bytes a pixel: the screens' icons, badges and bar pictures. Larger ones
// (backgrounds, carousel pages, cards) go with the last screen that holds them.
inline constexpr std::size_t smallAssetBytes = 256 * 256 * 4;
// The app's small assets come to about 1.7 MB decoded in all: this keeps any of them once named.
inline constexpr std::size_t recentAssetsBytes = 2 * 1024 * 1024;

// Decodes the image's pixels now where they wait to be decoded; nothing for any other image. Any thread: a draw
// while it decodes waits for it and draws its pixels.
PLATFORM_UI_API void prepareImageToDraw(const Image& image);

// Names each asset and decodes its pixels, in order, on a background queue. The small ones stay held as the
// recently named do; a larger one goes again unless something holds it by then. Any thread.
PLATFORM_UI_API void prepareNamedImagesToDraw(std::vector<std::string> names);

}  // namespace ui
