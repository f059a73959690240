#pragma once
// Shows an image scaled by the content mode; template images take the tint
// colour. Animated images (and a list of animation images) play on the run
// loop while the view is in a window.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class PLATFORM_UI_API ImageView : public View {
public:
    static std::shared_ptr<ImageView> create(std::shared_ptr<Image> image = nullptr);
    explicit ImageView(const Rect& frame = {});
    ~ImageView() override;

    const std::shared_ptr<Image>& image() const { return image_; }
    void setImage(std::shared_ptr<Image> image);
    // Observers of the image, called after each change.
    std::function<void(ImageView&)> onImageChange;

    const std::vector<std::shared_ptr<Image>>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<std::shared_ptr<Image>> images);
    double animationDuration() const { return animationDuration_; }
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The frame on screen now (for animated content), else the image.
    std::shared_ptr<Image> displayedImage() const;

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    Rect drawingReach(const Rect& bounds) const override;
    std::string className() const override { return "ImageView"; }

protected:
    void didMoveToWindow() override;

private:
    const std::vector<std::shared_ptr<Image>>& frames() const;
    double frameDuration() const;
    void scheduleNextFrame();
    std::shared_ptr<Image> image_;
    std::vector<std::shared_ptr<Image>> animationImages_;
    double animationDuration_ = 0;
    bool animating_ = false;
    std::size_t frameIndex_ = 0;
    std::uint64_t generation_ = 0;
};

// Where an image of `imageSize` goes in `bounds` for a content mode.
PLATFORM_UI_API Rect contentRect(ContentMode mode, Size imageSize, const Rect& bounds);

}  // namespace ui
