#pragma once
// One page of the welcome carousel: an image above a short message. It has no behaviour of its own: the welcome
// screen fills it and sets its image constraints per page. Built in code by `loadFromNib()`, in place of a nib.

#include <memory>

#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

class LearningMessageView : public ui::View {
public:
    static std::shared_ptr<LearningMessageView> loadFromNib();

    explicit LearningMessageView(const ui::Rect& frame = {});

    std::shared_ptr<ui::ImageView> welcomeImageView;
    std::shared_ptr<ui::Label> welcomeMessageLabel;
    // The image's top, from the page's vertical centre (negative moves it up), and its bottom, from the page's
    // bottom edge (a larger value leaves more room below for the message and the buttons).
    std::shared_ptr<ui::LayoutConstraint> topImageConstraint;
    std::shared_ptr<ui::LayoutConstraint> bottomImageConstraint;
    // The lowest the message may reach, from the page's bottom edge: the screen sets it above its page dots.
    // A message that needs more room pushes the image up and shrinks it rather than running over them.
    std::shared_ptr<ui::LayoutConstraint> messageBottomConstraint;

    std::string className() const override { return "LearningMessageView"; }

    static constexpr double defaultBottomImageConstant = 250;
};
