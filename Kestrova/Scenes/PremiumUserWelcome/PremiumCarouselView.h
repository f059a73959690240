#pragma once
// One page of the premium welcome carousel: a picture over a title and a message. No behaviour of its own: the
// carousel fills it. Built in code by `loadFromNib()`, in place of a nib.

#include <memory>

#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

class PremiumCarouselView : public ui::View {
public:
    static std::shared_ptr<PremiumCarouselView> loadFromNib();
    explicit PremiumCarouselView(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> imageView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> messageLabel;

    std::string className() const override { return "PremiumCarouselView"; }
};
